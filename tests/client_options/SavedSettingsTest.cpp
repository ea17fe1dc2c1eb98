// The network page's fields and the client's one save of its settings: a field shows its
// stored value whole, only what the user changes reaches the file, and every saver tells a
// write that fails once, by the file's name, the value staying in force for the run.
#include <QDir>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <algorithm>

#include "OptionsFixture.h"
#include "client/PageCommands.h"
#include "client/VueSon.h"
#include "client/WebParts.h"
#include "settings/Password.h"

using client::AppSettings;
using client::Settings;
using client::TForm8;

namespace {

constexpr const char* Network = "Network Options";

struct TextField {
    const char* control;
    const char* key;
    int limit;
    int row;  // the options page that shows it
};
const TextField TextFields[] = {
    {"Edit114", "Surname", 12, TForm8::RowNetwork},
    {"Edit111", "Password", 12, TForm8::RowNetwork},
    {"Edit120", "Proxy address", 15, TForm8::RowConfiguration},
    {"Edit113", "Proxy socks address", 15, TForm8::RowFirewall},
    {"Edit115", "Proxy socks login", 15, TForm8::RowFirewall},
    {"Edit116", "Proxy socks password", 15, TForm8::RowFirewall},
};

struct NumberField {
    const char* control;
    const char* key;
    int row;
};
const NumberField NumberFields[] = {
    {"SpinEdit112", "Server port", TForm8::RowConfiguration},
    {"SpinEdit121", "Proxy port", TForm8::RowConfiguration},
    {"SpinEdit111", "Proxy socks port", TForm8::RowFirewall},
};

// A stored value as the file holds it (the account's password encoded).
std::string InFile(const char* key, const std::string& value) {
    return std::string(key) == "Password" ? client::EncodePassword(value) : value;
}

// "param.ini" with every proxy on (their fields can be typed in) and these network values.
std::string ParamIni(const std::vector<std::pair<std::string, std::string>>& values) {
    std::string text = "[Network Options]\r\nIs proxy=1\r\nIs socks proxy=1\r\nIs authentification socks=1\r\n";
    for (const auto& [key, value] : values) text += key + "=" + InFile(key.c_str(), value) + "\r\n";
    return text;
}

struct Windows : OptionsWindows {
    explicit Windows(const std::string& paramIni)
        : OptionsWindows([paramIni](TempFolder& f) { f.write("param.ini", paramIni); }) {}
    template <class T>
    T* control(const char* name) {
        return options().findChild<T*>(name);
    }
    void openAt(int row) {
        main().Options1->trigger();
        options().ShowPage(row);
    }
    std::string file() const { return folder.read("param.ini"); }
};

std::string Repeated(int length, char c) { return std::string(static_cast<std::size_t>(length), c); }

} // namespace

// Every text and number field of the network pages with a stored value at its limit, past
// it, far past it and out of a port's range: shown whole, and an unchanged close writes the
// file back byte for byte.
TEST(SavedSettings, OpeningAndClosingTheNetworkPagesUnchangedKeepsTheFileByteForByte) {
    struct Case {
        std::string what;
        int pastLimit;       // each text this many characters past its field's limit
        const char* number;  // each port
    };
    const Case cases[] = {
        {"at the limits", 0, "65535"},     {"one past", 1, "65536"},
        {"far past", 30, "-1"},            {"the largest number", 2, "2147483647"},
        {"the smallest number", 5, "-2147483648"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<std::string, std::string>> values;
        for (const TextField& f : TextFields) values.push_back({f.key, Repeated(f.limit + c.pastLimit - 1, 'a') + "z"});
        for (const NumberField& f : NumberFields) values.push_back({f.key, c.number});
        Windows w(ParamIni(values));
        const std::string before = w.file();
        for (const auto& [key, value] : values)
            ASSERT_NE(before.find(key + "=" + InFile(key.c_str(), value) + "\r\n"), std::string::npos) << key;
        w.main().Options1->trigger();
        for (const TextField& f : TextFields) {
            w.options().ShowPage(f.row);
            EXPECT_EQ(w.control<QLineEdit>(f.control)->text().size(), f.limit + c.pastLimit) << f.control;
        }
        for (const NumberField& f : NumberFields)
            EXPECT_EQ(std::to_string(w.control<QSpinBox>(f.control)->value()), c.number) << f.control;
        w.options().close();
        QCoreApplication::processEvents();
        EXPECT_EQ(w.file(), before);
        EXPECT_TRUE(w.messages.texts.empty());
    }
}

// Typing stops at the limit, or at a longer stored text's length: a 13th character typed
// into a short nickname is refused, and a longer stored one is never cut.
TEST(SavedSettings, TypingStopsAtTheLimitNeverCuttingAStoredText) {
    for (int pastLimit : {-9, 0, 8}) {
        SCOPED_TRACE(pastLimit);
        std::vector<std::pair<std::string, std::string>> values;
        for (const TextField& f : TextFields) values.push_back({f.key, Repeated(f.limit + pastLimit, 'b')});
        Windows w(ParamIni(values));
        w.main().Options1->trigger();
        for (const TextField& f : TextFields) {
            w.options().ShowPage(f.row);
            auto* edit = w.control<QLineEdit>(f.control);
            edit->setFocus();
            edit->end(false);
            QTest::keyClicks(edit, QString(40, 'c'));
            EXPECT_EQ(edit->text().size(), std::max(f.limit + pastLimit, f.limit)) << f.control;
        }
        w.options().close();
        const platform::IniFile saved(AppSettings().IniFilePath);
        for (const TextField& f : TextFields)
            EXPECT_EQ(saved.ReadString(Network, f.key, "-"),
                      InFile(f.key, Repeated(f.limit + pastLimit, 'b') + Repeated(std::max(0, -pastLimit), 'c')))
                << f.control;
    }
}

// A change typed into one field changes its own line of the file and no other, however long
// the values of the other fields.
TEST(SavedSettings, AChangeTypedIntoOneFieldChangesThatLineOnly) {
    std::vector<std::pair<std::string, std::string>> values;
    for (const TextField& f : TextFields) values.push_back({f.key, Repeated(20, 'q') + f.control});
    for (const NumberField& f : NumberFields) values.push_back({f.key, "70000"});
    struct Case {
        const char* control;
        int row;
        std::string line;  // the field's line before and after
        std::string changed;
    };
    std::vector<Case> cases;
    for (const TextField& f : TextFields) {
        const std::string value = Repeated(20, 'q') + f.control;
        cases.push_back({f.control, f.row, std::string(f.key) + "=" + InFile(f.key, value),
                         std::string(f.key) + "=" + InFile(f.key, value.substr(0, value.size() - 1))});
    }
    for (const NumberField& f : NumberFields)
        cases.push_back({f.control, f.row, std::string(f.key) + "=70000", std::string(f.key) + "=4321"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        Windows w(ParamIni(values));
        const std::string before = w.file();
        w.openAt(c.row);
        if (auto* edit = w.control<QLineEdit>(c.control)) {
            edit->setFocus();
            edit->end(false);
            QTest::keyClick(edit, Qt::Key_Backspace);
        } else {
            auto* spin = w.control<QSpinBox>(c.control);
            spin->setFocus();
            spin->selectAll();
            QTest::keyClicks(spin, "4321");
        }
        w.options().close();
        std::string expected = before;
        const std::size_t at = expected.find(c.line + "\r\n");
        ASSERT_NE(at, std::string::npos);
        expected.replace(at, c.line.size(), c.changed);
        EXPECT_EQ(w.file(), expected);
    }
}

namespace {
struct NoBrowser : client::WebBrowser {
    void Go(const std::string&) override {}
};
} // namespace

// Every saver of the client's settings with the write blocked: one box naming the file once
// the handler has returned, the value in force for the run, the file as it was. With the
// write allowed: no box, and the file holds the value.
TEST(SavedSettings, EverySaverTellsAFailedWriteOnceByTheFilesName) {
    struct Saver {
        const char* what;
        std::function<void(Windows&)> change;
        std::function<bool()> inForce;
        const char* section;
        const char* key;
        const char* stored;  // the key's value once saved
        std::function<void()> prepare = {};
    };
    const auto sound = [] { return static_cast<client::TForm5*>(client::AppForms().Form5); };
    const Saver savers[] = {
        {"the options window's close",
         [](Windows& w) {
             w.openAt(TForm8::RowNetwork);
             w.options().Edit114->setFocus();
             QTest::keyClicks(w.options().Edit114, "x");
             w.options().close();
         },
         [] { return AppSettings().Surname == "annx"; }, Network, "Surname", "annx"},
        {"the sound window's off switch", [sound](Windows&) { sound()->SoundOnClick(); },
         [] { return !AppSettings().PutSound; }, "Sound", "Put sound", "0"},
        {"the sound window's on switch", [sound](Windows&) { sound()->SoundOffClick(); },
         [] { return AppSettings().PutSound; }, "Sound", "Put sound", "1",
         // From a sound switched off and saved so: the switch on then changes the file.
         [sound] {
             sound()->SoundOnClick();
             QCoreApplication::processEvents();
         }},
        {"the theme editor's save as",
         [](Windows& w) {
             w.options().Update_DonneesT();
             w.options().ListBoxC2->setCurrentRow(0);
             w.options().BitBtnC6->click();
             w.editor().Edit3->setText("Mine");
             w.editor().BitBtn5Click();
         },
         [] { return AppSettings().ThemeFilePath == "Mine.thm"; }, "General", "Theme file path", "Mine.thm"},
        {"the browser's log-in command",
         [](Windows& w) {
             w.main().Web1->setEnabled(true);
             NoBrowser browser;
             bool armed = true;
             client::RunTitleCommand("Logging bob&pw", armed, browser);
         },
         [] { return AppSettings().Surname == "bob"; }, Network, "Surname", "bob"},
        {"the language menu",
         [](Windows& w) {
             for (QAction* a : w.main().Language1->actions())
                 if (client::S(a->text()) == "Fran\xE7" "ais") a->trigger();
         },
         [] { return AppSettings().LngFilePath == "morvatel30_francais.lng"; }, "General", "LNG file path",
         "morvatel30_francais.lng"},
        {"the theme menu", [](Windows& w) { w.main().ChangeTheme(0); },
         [] { return AppSettings().ThemeFilePath == "Midnight Blue.thm"; }, "General", "Theme file path",
         "Midnight Blue.thm"},
        {"the themes page's deletion",
         [](Windows& w) {
             w.options().Update_DonneesT();
             w.options().ListBoxC2->setCurrentItem(
                 w.options().ListBoxC2->findItems("Standard Theme", Qt::MatchExactly).first());
             w.options().BitBtnC4->click();
         },
         [] { return AppSettings().ThemeFilePath == "Wood Table.thm"; }, "General", "Theme file path",
         "Wood Table.thm"},
        {"the main window's close", [](Windows& w) { w.main().close(); },
         [] { return AppSettings().Surname == "ann"; }, Network, "Surname", "ann"},
    };
    for (const Saver& saver : savers)
        for (bool blocked : {true, false}) {
            SCOPED_TRACE(std::string(saver.what) + (blocked ? ", blocked" : ", allowed"));
            Windows w(ParamIni({{"Surname", "ann"}}));
            if (saver.prepare) saver.prepare();
            w.messages.texts.clear();
            if (blocked) w.folder.write("param.ini.tmp/x", "in the way");
            const std::string before = w.file();
            saver.change(w);
            EXPECT_TRUE(saver.inForce());
            const std::string told = client::Ui("The settings file could not be written.") + "\nparam.ini";
            EXPECT_EQ(std::count(w.messages.texts.begin(), w.messages.texts.end(), told), 0) << "under the handler";
            QCoreApplication::processEvents();
            EXPECT_EQ(std::count(w.messages.texts.begin(), w.messages.texts.end(), told), blocked ? 1 : 0);
            if (blocked) {
                EXPECT_EQ(w.file(), before);
            } else {
                EXPECT_EQ(platform::IniFile(AppSettings().IniFilePath).ReadString(saver.section, saver.key, "-"),
                          saver.stored);
            }
            EXPECT_TRUE(saver.inForce());
        }
}

// Saves that fail one after another before the box opens are told in one box; a failure
// after it has been answered is told again.
TEST(SavedSettings, FailedSavesBeforeTheBoxAreToldInOneBox) {
    OptionsWindows w;
    auto* sound = static_cast<client::TForm5*>(client::AppForms().Form5);
    w.messages.texts.clear();
    w.folder.write("param.ini.tmp/x", "in the way");
    sound->SoundOnClick();
    sound->SoundOffClick();
    w.main().Options1->trigger();
    w.options().close();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.messages.texts, std::vector<std::string>{"The settings file could not be written.\nparam.ini"});
    sound->SoundOnClick();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.messages.texts.size(), 2u);
    ASSERT_TRUE(QDir(QString::fromStdString(w.folder.path() + "/param.ini.tmp")).removeRecursively());
    sound->SoundOffClick();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.messages.texts.size(), 2u);
}

// The client's close ends the program at once; when its settings cannot be written, it ends
// once the box telling so has been answered.
TEST(SavedSettings, AClosingClientTellsAFailedSaveBeforeItEnds) {
    for (bool blocked : {true, false}) {
        SCOPED_TRACE(blocked ? "blocked" : "allowed");
        OptionsWindows w;
        w.messages.texts.clear();
        if (blocked) w.folder.write("param.ini.tmp/x", "in the way");
        QTimer::singleShot(0, &w.main(), [&w] { w.main().close(); });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        watchdog.start(5000);
        EXPECT_EQ(QCoreApplication::exec(), 0);
        const std::vector<std::string> told{"The settings file could not be written.\nparam.ini"};
        EXPECT_EQ(w.messages.texts, blocked ? told : std::vector<std::string>{});
    }
}
