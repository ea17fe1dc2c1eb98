// The options window's fields and the server's one save of its settings: a field shows its
// stored value whole, a close stores back only what the owner changed, and a save that
// cannot be written is told once, by the file's name, the values staying in force.
#include <QDir>
#include <QTest>

#include "ServerFixture.h"
#include "platform/TextFile.h"

using server::ServerSettings;

namespace {

struct TextField {
    const char* control;
    std::string ServerSettings::*value;
    int limit;
    int line;  // of param_ds.ini, from 1
};
const TextField TextFields[] = {
    {"Edit114", &ServerSettings::Surname, 12, 15},
    {"Edit111", &ServerSettings::NetPassword, 12, 16},
    {"Edit120", &ServerSettings::ProxyAddress, 15, 19},
    {"Edit113", &ServerSettings::ProxySocksAddress, 15, 23},
    {"Edit115", &ServerSettings::ProxySocksLogin, 15, 26},
    {"Edit116", &ServerSettings::ProxySocksPassword, 15, 27},
};

struct NumberField {
    const char* control;
    int ServerSettings::*value;
    int line;
};
const NumberField NumberFields[] = {
    {"SpinEdit112", &ServerSettings::ServerPort, 21},
    {"SpinEdit121", &ServerSettings::ProxyPort, 20},
    {"SpinEdit111", &ServerSettings::ProxySocksPort, 24},
};

class OptionsFields : public ServerFixture {
protected:
    // Settings with every proxy on (their fields can be typed in) and the hosting mode a
    // close sets, so that a close changes nothing by itself.
    static ServerSettings Stored() {
        ServerSettings s;
        server::ApplyDefaults(s);
        s.BeServer = 1;
        s.IsProxy = s.IsSocksProxy = s.IsAuthentificationSocks = true;
        s.Surname = "robot";
        s.NetPassword = "pw";
        s.ProxyAddress = "10.0.0.1";
        s.ProxyPort = 8080;
        s.ServerPort = 4000;
        s.ProxySocksAddress = "10.0.0.2";
        s.ProxySocksPort = 1080;
        s.ProxySocksLogin = "user";
        s.ProxySocksPassword = "secret";
        return s;
    }
    static std::string FileText(const ServerSettings& s) {
        std::string text;
        for (const std::string& line : server::SettingsLines(s)) text += line + "\r\n";
        return text;
    }
    void Start(const ServerSettings& s) {
        StartServer(FileText(s));
        main->Timer2->stop();  // no login check in these tests
    }
    void Stop() {
        server::DestroyServerWindows();
        main = nullptr;
    }
    server::TForm8& options() { return *server::AppForms().Form8; }
    template <class T>
    T* control(const char* name) {
        return options().findChild<T*>(name);
    }
    std::vector<std::string> lines() { return platform::ReadLines(folder.path() + "/param_ds.ini").value_or(std::vector<std::string>{}); }
    std::string blockedText() const { return server::Srv("Cannot write the file") + " param_ds.ini"; }
    int boxesNamingTheFile() const {
        return static_cast<int>(std::count(messages.texts.begin(), messages.texts.end(), blockedText()));
    }
    void blockTheWrite() {
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder.path() + "/param_ds.ini.tmp/x")));
    }
    void allowTheWrite() {
        ASSERT_TRUE(QDir(QString::fromStdString(folder.path() + "/param_ds.ini.tmp")).removeRecursively());
    }
};

// Every text and number field with a stored value at its limit, past it, far past it and
// out of the ports' range: shown whole, and an unchanged close rewrites the same bytes.
TEST_F(OptionsFields, OpeningAndClosingUnchangedKeepsTheFileByteForByte) {
    struct Case {
        std::string what;
        ServerSettings stored;
        const char* control;
        QString shown;
    };
    std::vector<Case> cases;
    for (const TextField& f : TextFields)
        for (int length : {f.limit, f.limit + 1, f.limit + 30}) {
            ServerSettings s = Stored();
            s.*f.value = std::string(static_cast<std::size_t>(length - 1), 'a') + "z";
            cases.push_back({std::string(f.control) + " of " + std::to_string(length), s, f.control,
                             QString::fromStdString(s.*f.value)});
        }
    for (const NumberField& f : NumberFields)
        for (int value : {65535, 65536, -1, 2147483647, -2147483647 - 1}) {
            ServerSettings s = Stored();
            s.*f.value = value;
            cases.push_back({std::string(f.control) + " = " + std::to_string(value), s, f.control, QString::number(value)});
        }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.stored);
        const std::string before = folder.read("param_ds.ini");
        ASSERT_EQ(before, FileText(c.stored));
        main->Options1Click();
        ASSERT_TRUE(options().isVisible());
        if (auto* edit = control<QLineEdit>(c.control)) EXPECT_EQ(edit->text(), c.shown);
        else EXPECT_EQ(QString::number(control<QSpinBox>(c.control)->value()), c.shown);
        options().close();
        EXPECT_EQ(folder.read("param_ds.ini"), before);
        EXPECT_EQ(server::AppSettings().Surname, c.stored.Surname);
        Stop();
    }
    EXPECT_TRUE(messages.texts.empty());
}

// Typing stops at the limit, or at the stored text's length when that is longer: a stored
// value is never cut, and a short one cannot be typed past the limit.
TEST_F(OptionsFields, TypingStopsAtTheLimitNeverCuttingAStoredText) {
    for (const TextField& f : TextFields) {
        for (int length : {3, f.limit, f.limit + 8}) {
            SCOPED_TRACE(std::string(f.control) + " of " + std::to_string(length));
            ServerSettings s = Stored();
            s.*f.value = std::string(static_cast<std::size_t>(length), 'b');
            Start(s);
            main->Options1Click();
            auto* edit = control<QLineEdit>(f.control);
            edit->setFocus();
            edit->end(false);
            QTest::keyClicks(edit, QString(40, 'c'));
            const int allowed = std::max(length, f.limit);
            EXPECT_EQ(edit->text().size(), allowed);
            options().close();
            EXPECT_EQ(server::AppSettings().*f.value,
                      std::string(static_cast<std::size_t>(length), 'b') +
                          std::string(static_cast<std::size_t>(allowed - length), 'c'));
            Stop();
        }
    }
}

// A change typed into one field changes its own line of the file and no other.
TEST_F(OptionsFields, AChangeTypedIntoOneFieldChangesThatLineOnly) {
    ServerSettings stored = Stored();
    // Long values in every text field: a close that stored every field would cut them.
    for (const TextField& f : TextFields) stored.*f.value = std::string(20, 'q') + f.control;
    struct Case {
        const char* control;
        int line;
        std::string expected;
    };
    std::vector<Case> cases;
    for (const TextField& f : TextFields) {
        std::string shorter = stored.*f.value;
        shorter.pop_back();
        const std::string stored = shorter;
        cases.push_back({f.control, f.line, f.value == &ServerSettings::NetPassword ? client::EncodePassword(stored) : stored});
    }
    for (const NumberField& f : NumberFields) cases.push_back({f.control, f.line, "4321"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        Start(stored);
        const std::vector<std::string> before = lines();
        main->Options1Click();
        if (auto* edit = control<QLineEdit>(c.control)) {
            edit->setFocus();
            edit->end(false);
            QTest::keyClick(edit, Qt::Key_Backspace);
        } else {
            auto* spin = control<QSpinBox>(c.control);
            spin->setFocus();
            spin->selectAll();
            QTest::keyClicks(spin, "4321");
        }
        options().close();
        std::vector<std::string> expected = before;
        expected[static_cast<std::size_t>(c.line - 1)] = c.expected;
        EXPECT_EQ(lines(), expected);
        Stop();
    }
}

// Every saver of the server's settings with the write blocked: one box naming the file once
// the handler has returned, the value in force for the run, the file as it was. With the
// write allowed: no box.
TEST_F(OptionsFields, EverySaverTellsAFailedWriteOnceByTheFilesName) {
    struct Saver {
        const char* what;
        std::function<void()> change;
        std::function<bool()> inForce;
        std::function<bool(const std::vector<std::string>&)> written;
    };
    const Saver savers[] = {
        {"the options window's close",
         [this] {
             main->Options1Click();
             auto* edit = control<QLineEdit>("Edit114");
             edit->setFocus();
             edit->end(false);
             QTest::keyClicks(edit, "x");
             options().close();
         },
         [] { return server::AppSettings().Surname == "robotx"; },
         [](const std::vector<std::string>& l) { return l.at(14) == "robotx"; }},
        {"the language window's choice",
         [this] {
             server::TForm7& w = *server::AppForms().Form7;
             for (int r = 0; r < w.StringGrid1->rowCount(); ++r)
                 if (w.StringGrid1->item(r, 1)->text() == "mvtserver16_francais.lng") w.StringGrid1->setCurrentCell(r, 0);
             w.BitBtn3Click();
         },
         [] { return server::AppSettings().LngFilePath == "mvtserver16_francais.lng"; },
         [](const std::vector<std::string>& l) { return l.at(10) == "mvtserver16_francais.lng"; }},
        {"the main window's start",
         [this] {
             Stop();
             Start(Stored());
         },
         [] { return server::AppSettings().Surname == "robot"; },
         [](const std::vector<std::string>& l) { return l.at(14) == "robot"; }},
    };
    for (const Saver& saver : savers)
        for (bool blocked : {true, false}) {
            SCOPED_TRACE(std::string(saver.what) + (blocked ? ", blocked" : ", allowed"));
            Start(Stored());
            messages.texts.clear();
            if (blocked) blockTheWrite();
            const std::string before = folder.read("param_ds.ini");
            saver.change();
            EXPECT_TRUE(saver.inForce());
            // Told after the handler, not under it.
            EXPECT_EQ(boxesNamingTheFile(), 0);
            QCoreApplication::processEvents();
            EXPECT_EQ(boxesNamingTheFile(), blocked ? 1 : 0);
            EXPECT_TRUE(saver.inForce());
            if (blocked) EXPECT_EQ(folder.read("param_ds.ini"), before);
            else EXPECT_TRUE(saver.written(lines()));
            if (blocked) allowTheWrite();
            Stop();
        }
}

// Saves that fail one after another before the box opens are told in one box; a failure
// after it has been answered is told again.
TEST_F(OptionsFields, FailedSavesBeforeTheBoxAreToldInOneBox) {
    Start(Stored());
    messages.texts.clear();
    blockTheWrite();
    EXPECT_FALSE(main->SaveIniFile());
    main->Options1Click();
    options().close();
    EXPECT_FALSE(main->SaveIniFile());
    QCoreApplication::processEvents();
    EXPECT_EQ(boxesNamingTheFile(), 1);
    EXPECT_FALSE(main->SaveIniFile());
    QCoreApplication::processEvents();
    EXPECT_EQ(boxesNamingTheFile(), 2);
    allowTheWrite();
    EXPECT_TRUE(main->SaveIniFile());
    QCoreApplication::processEvents();
    EXPECT_EQ(boxesNamingTheFile(), 2);
}

} // namespace
