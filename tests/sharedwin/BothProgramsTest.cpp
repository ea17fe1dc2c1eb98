// The statistics, the game log and the about box are one class each, shown by both programs.
// Each case runs in the client and in the server, which differ in their statistics file,
// in what a reset shows, and in whose menu item the game log unticks.
#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <memory>

#include "client/ClientFixture.h"
#include "server/ServerFiles.h"
#include "server/ServerSettings.h"
#include "server/ServerWindows.h"
#include "server/Vuesc.h"
#include "lobby/Counter.h"
#include "sharedwin/AboutBox.h"
#include "sharedwin/GameLogWindow.h"
#include "sharedwin/StatisticsWindow.h"

namespace {

// One program's windows in a fresh program folder, as each program starts them, with its
// message boxes answered and recorded.
class Program {
public:
    // The virtual destructor lets a std::unique_ptr<Program> run the Client or Server destructor,
    // which tears down that program's windows and folder.
    virtual ~Program() = default;
    virtual QWidget* main() = 0;
    virtual TempFolder& folder() = 0;
    virtual std::vector<std::string>& messages() = 0;
};

// The client's windows, program folder and message recorder all come from one ClientWindows
// fixture, so this class only forwards to its members.
class Client : public Program {
public:
    QWidget* main() override { return &windows_.main(); }
    TempFolder& folder() override { return windows_.folder; }
    std::vector<std::string>& messages() override { return windows_.messages.texts; }

private:
    ClientWindows windows_;
};

class Server : public Program {
public:
    // The folder is filled with the shipped data and param_ds.ini before it becomes the program
    // folder and before the windows are created, because the windows read their files while they
    // start.
    Server() {
        CopyShippedData(folder_.path());
        folder_.write("param_ds.ini", SettingsText("robot", "pw", 4000));
        platform::SetProgramFolderForTests(folder_.path());
        ::setenv("MORVATEL_SITE_URL", "http://127.0.0.1:1/", 1);
        ::setenv("XDG_CONFIG_HOME", (folder_.path() + "/config").c_str(), 1);
        // Resetting these globals keeps settings, statistics and counters from an earlier case, or
        // from the other program's run, out of this one.
        server::AppSettings() = {};
        server::AppStatistics() = {};
        lobby::AppCounters() = {};
        main_ = server::CreateServerWindows();
        main_->Timer2->stop();  // no login check
        // Replacing these two callbacks with no-ops keeps the window from fetching a file and from
        // ending the test process.
        main_->GetInetFile = [](const std::string&) {};
        main_->EndProgram = [] {};
    }
    ~Server() override {
        // The windows are destroyed before the program folder is cleared.
        server::DestroyServerWindows();
        platform::SetProgramFolderForTests("");
    }
    QWidget* main() override { return main_; }
    TempFolder& folder() override { return folder_; }
    std::vector<std::string>& messages() override { return messages_.texts; }

private:
    TempFolder folder_;
    MessageRecorder messages_;
    // Released by DestroyServerWindows in the destructor, not deleted here.
    server::TForm1* main_;
};

// Holds the points where the client and the server differ; every case below loops over both
// entries of programs.
struct Kind {
    const char* name;
    std::function<std::unique_ptr<Program>()> start;
    const char* statsFile;
    const char* otherFile;   // the other program's file, which stays as it is
    bool resetShowsZeros;
};

// The two entries swap statsFile and otherFile, so each program's reset is checked against the
// file the other program uses.
const Kind programs[] = {
    {"client", [] { return std::unique_ptr<Program>(new Client); }, "datas.sta", "datas_ds.sta", true},
    {"server", [] { return std::unique_ptr<Program>(new Server); }, "datas_ds.sta", "datas.sta", false},
};

// findChild searches all descendants by object name; a miss records a failure that names the
// object but still returns null, so callers assert before using the result.
template <class W>
W* window(QWidget* main, const char* name) {
    W* w = main->findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

QAction* item(QWidget* main, const char* name) {
    auto* a = main->findChild<QAction*>(name);
    EXPECT_NE(a, nullptr) << name;
    return a;
}

// The fields are read in the order played, won, lost, pigs given, which differs from the file's
// order; the file 5,4,3,2 shows "5 3 2 4".
std::string texts(const client::StatisticsWindow& w) {
    return (w.Played->text() + " " + w.Won->text() + " " + w.Lost->text() + " " + w.PigsGiven->text())
        .toStdString();
}

} // namespace

TEST(BothPrograms, TheStatisticsShowTheProgramsOwnFileAndResetItAsTheProgramSays) {
    for (const Kind& k : programs) {
        SCOPED_TRACE(k.name);
        auto program = k.start();
        QWidget* main = program->main();
        TempFolder& folder = program->folder();
        folder.write(k.statsFile, "5\r\n4\r\n3\r\n2\r\n");  // played, pigs given, won, lost
        // Filling the other program's file with nines shows that a reset touches only this
        // program's own file.
        folder.write(k.otherFile, "9\r\n9\r\n9\r\n9\r\n");
        auto* stats = window<client::StatisticsWindow>(main, "TForm6");
        ASSERT_TRUE(stats);
        item(main, "Statistiques1")->trigger();
        ASSERT_TRUE(stats->isVisible());
        EXPECT_EQ(texts(*stats), "5 3 2 4");

        stats->Button2->click();
        EXPECT_EQ(folder.read(k.statsFile), "0\r\n0\r\n0\r\n0\r\n");
        EXPECT_EQ(folder.read(k.otherFile), "9\r\n9\r\n9\r\n9\r\n");
        // After a reset the client shows zeros, while the server keeps the counts it had before.
        EXPECT_EQ(texts(*stats), k.resetShowsZeros ? "0 0 0 0" : "5 3 2 4");

        stats->Button1->click();
        EXPECT_FALSE(stats->isVisible());
        item(main, "Statistiques1")->trigger();
        // Opening the window again reads the reset file, so both programs now show zeros.
        EXPECT_EQ(texts(*stats), "0 0 0 0");
        EXPECT_TRUE(program->messages().empty());
    }
}

TEST(BothPrograms, AnUnreadableStatisticsFileIsToldAndTheWindowStaysClosed) {
    for (const Kind& k : programs) {
        // One content has too few lines and the other has four lines that are not numbers.
        for (const char* content : {"5\r\n4\r\n", "five\r\nfour\r\nthree\r\ntwo\r\n"}) {
            SCOPED_TRACE(std::string(k.name) + ": " + content);
            auto program = k.start();
            // Messages recorded while the program started are dropped, so only the message from
            // opening the window is compared.
            program->messages().clear();
            program->folder().write(k.statsFile, content);
            item(program->main(), "Statistiques1")->trigger();
            EXPECT_EQ(program->messages(), std::vector<std::string>{"The statistics file could not be read."});
            EXPECT_FALSE(window<QWidget>(program->main(), "TForm6")->isVisible());
        }
    }
}

TEST(BothPrograms, ClosingTheGameLogUnticksItsOwnMainWindowsMenuItem) {
    for (const Kind& k : programs) {
        SCOPED_TRACE(k.name);
        auto program = k.start();
        QWidget* main = program->main();
        QAction* view = item(main, "Vuedesinformations1");
        auto* log = window<client::GameLogWindow>(main, "TForm4");
        ASSERT_TRUE(view && log);
        // A ticked item is unticked first, so the log starts hidden whatever state the program
        // starts in.
        if (view->isChecked()) view->trigger();
        EXPECT_FALSE(log->isVisible());
        view->trigger();
        EXPECT_TRUE(view->isChecked());
        EXPECT_TRUE(log->isVisible());
        log->close();
        EXPECT_FALSE(log->isVisible());
        EXPECT_FALSE(view->isChecked());
    }
}

TEST(BothPrograms, ClosingTheAboutBoxGivesItsMainWindowTheInputBack) {
    for (const Kind& k : programs) {
        SCOPED_TRACE(k.name);
        auto program = k.start();
        QWidget* main = program->main();
        auto* about = window<client::AboutBox>(main, "TForm2");
        ASSERT_TRUE(about);
        item(main, "VOREKDomino1")->trigger();
        EXPECT_TRUE(about->isVisible());
        // The main window is disabled by hand; closing the box must enable it again.
        main->setEnabled(false);  // as a modal box holds it
        about->close();
        EXPECT_FALSE(about->isVisible());
        EXPECT_TRUE(main->isEnabled());
    }
}

// The pointer over a menu title or item sends the main window an empty status tip: the
// status line keeps what the program wrote there.
TEST(BothPrograms, ThePointerOverTheMenusLeavesTheStatusLine) {
    for (const Kind& k : programs) {
        SCOPED_TRACE(k.name);
        auto program = k.start();
        auto* main = qobject_cast<QMainWindow*>(program->main());
        ASSERT_TRUE(main);
        const QString written = main->statusBar()->currentMessage();
        // The starting message must not be empty, or a status line that was cleared would look
        // unchanged.
        ASSERT_FALSE(written.isEmpty());
        QMenuBar* bar = main->menuBar();
        for (QAction* title : bar->actions()) {
            // Titles and the entries of their menus, one level deep, each send their status tip to
            // the window.
            title->showStatusText(bar);
            if (QMenu* menu = title->menu())
                for (QAction* entry : menu->actions()) entry->showStatusText(bar);
        }
        // An empty status tip is also sent to the window directly, as Qt does when the pointer
        // leaves a menu.
        QStatusTipEvent tip{QString()};
        QCoreApplication::sendEvent(main, &tip);
        EXPECT_EQ(main->statusBar()->currentMessage(), written);
    }
}
