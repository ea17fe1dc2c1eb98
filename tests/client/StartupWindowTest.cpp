/*
 * Checks what the client does at start: the files it creates or rewrites in the program folder,
 * the order in which its windows are made, where the information window sits, which camera and
 * texture settings it keeps, and its single-copy lock. The lock is tested both through
 * TakeInstanceLock and TakeSingleCopyGuard and by running the built program in a child process.
 * Most tests build ClientWindows with a callback that prepares the folder first. One test calls
 * CreateClientWindows and DestroyClientWindows itself. Changed environment variables and removed
 * folder permissions are restored before each test ends.
 */
#include <QProcess>
#include <QSysInfo>
#include <unistd.h>

#include "ClientFixture.h"
#include "client/Vue3Dsc.h"
#include "client/VueInfoJeu.h"
#include "client/VueListeJoueurs.h"
#include "client/VueOptions.h"
#include "client/VuePreferences.h"
#include "game/Statistics.h"

namespace {
// Starts the real program copied into an empty folder, offscreen (with its own runtime
// folder when one is given).
bool StartCopiedClient(QProcess& p, const TempFolder& folder, const std::string& runtime = {}) {
    // Copies the built program from MORVATEL_OUT_DIR into the folder and returns false only if
    // that copy fails (QFile::copy does not overwrite an existing file). The offscreen platform
    // lets it run without a display. XDG_RUNTIME_DIR is replaced only when runtime is given and is
    // otherwise inherited. start does not wait, so the caller checks how the process ends.
    const QString program = QString::fromStdString(folder.path()) + "/morvatel";
    if (!QFile::copy(QString(MORVATEL_OUT_DIR) + "/morvatel", program)) return false;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    if (!runtime.empty()) env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime));
    p.setProcessEnvironment(env);
    p.start(program, {});
    return true;
}
} // namespace

// Starting with no data files must write datas.sta as four zeros, param.ini with its defaults and
// the standard theme file. The timer must not be running, Button1 must be hidden and there must be
// no game.
TEST(ClientStartup, AnEmptyFolderGetsCompleteFilesWithTheDefaults) {
    ClientWindows w(/*withData=*/false);
    EXPECT_EQ(w.folder.read("datas.sta"), "0\r\n0\r\n0\r\n0\r\n");
    const std::string ini = w.folder.read("param.ini");
    EXPECT_NE(ini.find("CPU speed=3"), std::string::npos);
    EXPECT_NE(ini.find("Server port=2320"), std::string::npos);  // reset: no theme was there
    EXPECT_FALSE(w.folder.read("themes/Standard Theme.thm").empty());
    EXPECT_FALSE(w.main().Timer1->isActive());
    EXPECT_TRUE(w.main().Button1->isHidden());
    EXPECT_EQ(w.main().CurrentGame, nullptr);
}

// A complete file is read as it is and left alone. For example, "3\r\n1\r\n" has only two lines,
// so Stats is empty and the file is rewritten as four zeros. The third row uses bare line feeds
// and letters and is rewritten the same way.
TEST(ClientStartup, StatisticsAreReadAndABrokenFileStartsAfresh) {
    struct Row {
        std::string content;
        Statistics expect;
        bool rewritten;
    };
    const Row rows[] = {{"3\r\n1\r\n2\r\n0\r\n", {3, 1, 2, 0}, false},
                        {"3\r\n1\r\n", {}, true},
                        {"x\ny\nz\nw\n", {}, true}};
    for (const Row& r : rows) {
        TempFolder folder;
        folder.write("datas.sta", r.content);
        // Each row has its own folder and fresh settings, and afterwards destroys the windows and
        // clears the folder override, so nothing carries into the next row.
        platform::SetProgramFolderForTests(folder.path());
        client::AppSettings() = client::Settings{};
        client::CreateClientWindows();
        EXPECT_EQ(client::AppForms().Form1->Stats, r.expect) << r.content;
        EXPECT_EQ(folder.read("datas.sta") == "0\r\n0\r\n0\r\n0\r\n", r.rewritten) << r.content;
        client::DestroyClientWindows();
        platform::SetProgramFolderForTests("");
    }
}

// The files written back at start: one that cannot be written is told, naming it, and the
// settings in use are those read.
TEST(ClientStartup, AFileThatCannotBeWrittenAtStartIsToldByName) {
    // Writing "X.tmp/x" turns X.tmp into a folder, which is where the temporary file would go. The
    // unreadable datas.sta forces the statistics to be rewritten. The messages must come in the
    // order statistics, settings, theme. The port 4321 read from param.ini must still be in use.
    struct Row {
        const char* what;
        std::vector<std::string> obstacles;  // folders in the temporary files' places
        std::vector<std::string> told;
    };
    const std::string settings = "The settings file could not be written.\nparam.ini";
    const std::string theme = "The theme file could not be written.\nthemes/Standard Theme.thm";
    const std::string statistics = "The statistics file could not be written.";
    const Row rows[] = {
        {"settings", {"param.ini.tmp/x"}, {settings}},
        {"theme", {"themes/Standard Theme.thm.tmp/x"}, {theme}},
        {"all three", {"datas.sta.tmp/x", "param.ini.tmp/x", "themes/Standard Theme.thm.tmp/x"},
         {statistics, settings, theme}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ClientWindows w(true, 1024, 768, [&](TempFolder& folder) {
            folder.write("param.ini", "[General]\r\nTheme file path=Standard Theme.thm\r\n[Network Options]\r\nServer port=4321\r\n");
            folder.write("datas.sta", "unreadable");
            for (const std::string& o : r.obstacles) folder.write(o, "in the way");
        });
        EXPECT_EQ(w.messages.texts, r.told);
        EXPECT_EQ(client::AppSettings().ServerPort, 4321);
    }
    // The superuser can write in any folder, so the permission case that follows is skipped for
    // it.
    if (::geteuid() == 0) return;  // the superuser writes in any folder
    // The program folder and its themes folder are made read and execute only, so none of the
    // three files can be created and all three messages are expected.
    ClientWindows w(true, 1024, 768, [](TempFolder& folder) {
        folder.write("datas.sta", "unreadable");
        QFile::setPermissions(QString::fromStdString(folder.path() + "/themes"), QFile::ReadOwner | QFile::ExeOwner);
        QFile::setPermissions(QString::fromStdString(folder.path()), QFile::ReadOwner | QFile::ExeOwner);
    });
    EXPECT_EQ(w.messages.texts, (std::vector<std::string>{statistics, settings, theme}));
    // Write permission is given back so that the temporary folder can be removed.
    QFile::setPermissions(QString::fromStdString(w.folder.path()), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(QString::fromStdString(w.folder.path() + "/themes"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// With "Display information=0", every window must exist and the information window must start
// hidden with its item unticked. Triggering the item shows the window, and closing it unticks the
// item again.
TEST(ClientStartup, WindowsAreCreatedInTheirOrderAndTheInformationWindowFollowsItsSetting) {
    ClientWindows w(true, 1024, 768, [](TempFolder& folder) {
        folder.write("param.ini", "[Sound]\r\nDisplay information=0\r\n");
    });
    client::Forms& f = client::AppForms();
    ASSERT_NE(f.Form1, nullptr);
    for (QWidget* w : {f.Form15, f.Form2, static_cast<QWidget*>(f.Form3), static_cast<QWidget*>(f.Form4),
                       static_cast<QWidget*>(f.Form9), f.Form12, f.Form11, f.Form5, f.Form6, f.Form14,
                       static_cast<QWidget*>(f.Form17), static_cast<QWidget*>(f.Form8)})
        EXPECT_NE(w, nullptr);
    // The windows were made in order: each later one is a later child of the main window.
    const QObjectList children = f.Form1->children();
    // Children are kept in the order they were added, so a smaller index means the window was
    // created earlier.
    EXPECT_LT(children.indexOf(f.Form15), children.indexOf(f.Form4));
    EXPECT_LT(children.indexOf(f.Form4), children.indexOf(f.Form17));
    EXPECT_LT(children.indexOf(f.Form17), children.indexOf(static_cast<QObject*>(f.Form8)));
    // "Display information" off: hidden and unticked; ticking the item shows it.
    EXPECT_FALSE(f.Form4->isVisible());
    EXPECT_FALSE(f.Form1->Vuedesinformations1->isChecked());
    f.Form1->Vuedesinformations1->trigger();
    EXPECT_TRUE(f.Form4->isVisible());
    f.Form4->close();
    EXPECT_FALSE(f.Form1->Vuedesinformations1->isChecked());
}

// The information window sits by the main window's lower left corner, frames included. The
// frames and the maximised size come after the first show: it keeps that place as the main
// window moves and takes its size, until the user moves it.
TEST(ClientStartup, TheInformationWindowKeepsItsPlaceByTheMainWindowUntilTheUserMovesIt) {
    ClientWindows w;
    QWidget& main = w.main();
    QWidget* info = client::AppForms().Form4;
    ASSERT_TRUE(info->isVisible());
    // The window system's news, then the placement they call for.
    const auto settle = [] { QTest::qWait(50); };
    // The lambda waits first, so the expected point is computed from the main window's geometry
    // after the pending window-system events. For example, a main window at (40, 30) with a frame
    // 600 high puts the information window at (42, 408).
    const auto byTheMainWindow = [&] {
        settle();
        return QPoint(main.x() + 2, main.y() + main.frameGeometry().height() - 222);
    };
    EXPECT_EQ(info->pos(), byTheMainWindow());
    main.move(40, 30);
    EXPECT_EQ(info->pos(), byTheMainWindow()) << "moved";
    main.resize(900, 700);
    EXPECT_EQ(info->pos(), byTheMainWindow()) << "resized";
    main.setWindowState(Qt::WindowMaximized);
    EXPECT_EQ(info->pos(), byTheMainWindow()) << "maximised";
    main.setWindowState(Qt::WindowNoState);
    settle();
    // The user's place stays.
    info->move(500, 100);
    settle();
    main.move(60, 50);
    settle();
    EXPECT_EQ(info->pos(), QPoint(500, 100));
}

// The test needs the lock for itself, so it stops if another copy of the client is running. While
// this process holds the lock, a second take fails, and the copied program exits with code 0
// within 15 s without writing param.ini. After the lock is released it can be taken again.
TEST(ClientStartup, ASecondCopyEndsAtOnceWithoutAWindow) {
    auto first = client::TakeInstanceLock();
    ASSERT_NE(first, nullptr) << "another copy of the client is running on this machine";
    EXPECT_EQ(client::TakeInstanceLock(), nullptr);
    // The real program, copied into an empty folder, ends at once and writes nothing there.
    TempFolder folder;
    QProcess p;
    ASSERT_TRUE(StartCopiedClient(p, folder));
    ASSERT_TRUE(p.waitForFinished(15000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder.path()) + "/param.ini"));
    first.reset();
    EXPECT_NE(client::TakeInstanceLock(), nullptr);
}

// A lock that cannot be taken while no other copy runs: the client says why and ends; only a
// running copy's lock ends it silently.
TEST(ClientStartup, ALockThatCannotBeTakenIsToldAndEndsTheClient) {
    // Writing a file inside the lock's path turns that path into a folder. TakeSingleCopyGuard
    // must then return Failed, leave lock null and show exactly one box naming the path and the
    // reason.
    TempFolder runtime;
    runtime.write("A_MUTEX_MORVATEL/x", "a folder in the lock's place");
    const QString blocked = QString::fromStdString(runtime.path() + "/A_MUTEX_MORVATEL");
    const std::string told = "Morvatel cannot start: its single-copy lock " + runtime.path() +
                             "/A_MUTEX_MORVATEL cannot be taken (a folder is in its place).";
    MessageRecorder boxes;
    std::unique_ptr<QLockFile> lock;
    EXPECT_EQ(client::TakeSingleCopyGuard(lock, blocked), client::SingleCopy::Failed);
    EXPECT_EQ(lock, nullptr);
    EXPECT_EQ(boxes.texts, std::vector<std::string>{told});
    // A plain text file at the lock's path must also give Failed.
    runtime.write("not a lock", "plain text");
    EXPECT_EQ(client::TakeSingleCopyGuard(lock, QString::fromStdString(runtime.path() + "/not a lock")),
              client::SingleCopy::Failed);
    if (::geteuid() != 0) {
        // A folder with only read and execute permission cannot hold a new lock file. The box must
        // say so, and write permission is then given back.
        runtime.write("closed/keep", "");
        QFile::setPermissions(QString::fromStdString(runtime.path() + "/closed"), QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_EQ(client::TakeSingleCopyGuard(lock, QString::fromStdString(runtime.path() + "/closed/lock")),
                  client::SingleCopy::Failed);
        EXPECT_NE(boxes.texts.back().find("(its folder cannot be written)"), std::string::npos) << boxes.texts.back();
        QFile::setPermissions(QString::fromStdString(runtime.path() + "/closed"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The texts are cleared so that the OtherCopy check sees only boxes from its own call.
    boxes.texts.clear();
    const QString held = QString::fromStdString(runtime.path() + "/held");
    auto first = client::TakeInstanceLock(held);
    ASSERT_NE(first, nullptr);
    // While another holder has the lock, the guard returns OtherCopy and shows no box. Once that
    // lock is released, the guard returns Taken and fills lock.
    EXPECT_EQ(client::TakeSingleCopyGuard(lock, held), client::SingleCopy::OtherCopy);
    EXPECT_TRUE(boxes.texts.empty());
    first.reset();
    EXPECT_EQ(client::TakeSingleCopyGuard(lock, held), client::SingleCopy::Taken);
    EXPECT_NE(lock, nullptr);
    lock.reset();

    // The real program says it on the standard error (then its box waits for the user).
    TempFolder folder;
    QProcess p;
    // The child uses runtime as its XDG_RUNTIME_DIR, so its lock path is the blocked folder.
    // Standard error is collected until the message appears or the process ends, for up to 15 s. A
    // process still running at that point has its box open, so it is killed, and no param.ini may
    // have been written.
    ASSERT_TRUE(StartCopiedClient(p, folder, runtime.path()));
    QByteArray said;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        said += p.readAllStandardError();
        return said.contains(QByteArray::fromStdString(told)) || p.state() == QProcess::NotRunning;
    }, 15000)) << said.toStdString();
    EXPECT_EQ(p.state(), QProcess::Running) << "the box is open";
    p.kill();
    p.waitForFinished(5000);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder.path()) + "/param.ini"));
}

// The callback puts "themes/textures/mine.jpg" right after the Background Texture Path header of
// the standard theme. The path is kept when its file is a real picture (the shipped JPEG) or does
// not exist at all. It is dropped when the file exists but holds plain text. No case may show a
// box.
TEST(ClientStartup, ATexturePathIsDroppedOnlyWhenItsFileFailsToLoad) {
    struct Row {
        const char* what;
        std::string file;     // written under this name, or nothing when empty
        std::string content;
        bool kept;
    };
    QFile shipped(QString(MORVATEL_SOURCE_DIR) + "/data/themes/textures/wood_table.jpg");
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const std::string jpeg = shipped.readAll().toStdString();
    const Row rows[] = {
        {"a picture", "themes/textures/mine.jpg", jpeg, true},
        {"no such file", "", "", true},
        {"not a picture", "themes/textures/mine.jpg", "plain text, not a JPEG", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ClientWindows w(true, 1024, 768, [&](TempFolder& folder) {
            if (!r.file.empty()) folder.write(r.file, r.content);
            std::string theme = folder.read("themes/Standard Theme.thm");
            const std::string line = "[Background Texture Path]\r\n";
            theme.insert(theme.find(line) + line.size(), "themes/textures/mine.jpg");
            folder.write("themes/Standard Theme.thm", theme);
        });
        EXPECT_EQ(client::AppSettings().BackgroundTexturePath,
                  r.kept ? "themes/textures/mine.jpg" : "");
        EXPECT_TRUE(w.messages.texts.empty());
    }
}

// Each value is written for all five camera keys, and all five settings must then equal a
// default-built Settings. A new game and 30 timer ticks must then put the first tile on the table
// without any message box.
TEST(ClientStartup, CameraValuesThatCannotShowATableTakeTheirDefaults) {
    const client::Settings defaults;
    for (const char* value : {"1e308", "-1e308", "nan", "inf", "-inf", "1.5e6"}) {
        SCOPED_TRACE(value);
        ClientWindows w(true, 1024, 768, [&](TempFolder& folder) {
            std::string ini = "[3D View]\r\n";
            for (const char* key : {"Camera postion x", "Camera postion y", "Camera postion z",
                                    "Camera angle X", "Camera angle Y"})
                ini += std::string(key) + "=" + value + "\r\n";
            folder.write("param.ini", ini);
        });
        const client::Settings& s = client::AppSettings();
        EXPECT_EQ(s.CameraPositionX, defaults.CameraPositionX);
        EXPECT_EQ(s.CameraPositionY, defaults.CameraPositionY);
        EXPECT_EQ(s.CameraPositionZ, defaults.CameraPositionZ);
        EXPECT_EQ(s.CameraAngleX, defaults.CameraAngleX);
        EXPECT_EQ(s.CameraAngleY, defaults.CameraAngleY);
        // A new game shows its table, and no box comes up.
        w.main().NouvellePartieLocal();
        // Timer1Timer is called directly so the game moves on without waiting for the timer.
        for (int i = 0; i < 30; ++i) w.main().Timer1Timer();
        EXPECT_TRUE(w.messages.texts.empty());
        const platform::Bitmap& render = static_cast<TableView*>(w.main().CurrentGame->View())->Target.RenderBitmap;
        int chain = 0;
        // The top-left pixel is taken as the table's colour, and every pixel that differs from it
        // is counted.
        for (int y = 0; y < render.Height(); ++y)
            for (int x = 0; x < render.Width(); ++x) chain += render.Pixel(x, y) != render.Pixel(0, 0);
        EXPECT_GT(chain, 100) << "the first tile should be on the table";
    }
    // Values the camera dialog can reach are kept.
    ClientWindows w(true, 1024, 768, [](TempFolder& folder) {
        folder.write("param.ini", "[3D View]\r\nCamera postion z=-1e6\r\nCamera angle Y=2.5\r\n");
    });
    EXPECT_EQ(client::AppSettings().CameraPositionZ, -1e6);
    EXPECT_EQ(client::AppSettings().CameraAngleY, 2.5);
}

TEST(ClientStartup, TheSingleCopyGuardIsPerUserAndALeftOverLockNeverBlocks) {
    TempFolder aliceRuntime, bobRuntime;
    const QByteArray kept = qgetenv("XDG_RUNTIME_DIR");
    // An empty saved value means the variable was unset or empty, so it is removed again rather
    // than set to empty.
    const auto restore = [&] {
        if (kept.isEmpty()) qunsetenv("XDG_RUNTIME_DIR");
        else qputenv("XDG_RUNTIME_DIR", kept);
    };
    // Each session's runtime folder holds its own lock: one user's copy never stops another's.
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(aliceRuntime.path()));
    const QString alicePath = client::InstanceLockPath();
    auto alice = client::TakeInstanceLock();
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(bobRuntime.path()));
    const QString bobPath = client::InstanceLockPath();
    auto bob = client::TakeInstanceLock();
    restore();
    EXPECT_TRUE(alicePath.startsWith(QString::fromStdString(aliceRuntime.path()))) << alicePath.toStdString();
    EXPECT_NE(alicePath, bobPath);
    EXPECT_NE(alice, nullptr);
    EXPECT_NE(bob, nullptr);
    EXPECT_EQ(client::TakeInstanceLock(alicePath), nullptr) << "the same session's second copy";

    // Without a runtime folder the temporary folder's name carries the user's id.
    qunsetenv("XDG_RUNTIME_DIR");
    // With XDG_RUNTIME_DIR unset, the lock's file name must end with the real user id.
    EXPECT_TRUE(client::InstanceLockPath().endsWith(QString("A_MUTEX_MORVATEL-%1").arg(::getuid())));
    restore();

    // A lock left by a copy that was killed: its process is gone, and the lock is taken over.
    QProcess gone;
    gone.start("true", {});
    ASSERT_TRUE(gone.waitForFinished(5000));
    // If processId gives 0 for the finished process, the fixed id 999999 is written instead.
    const qint64 deadPid = gone.processId() ? gone.processId() : 999999;
    const std::string stale = aliceRuntime.path() + "/stale.lock";
    aliceRuntime.write("stale.lock", std::to_string(deadPid) + "\nmorvatel\n" +
                                         QSysInfo::machineHostName().toStdString() + "\n");
    // The lock file names a process on this host that is no longer running, so TakeInstanceLock
    // must take it over rather than fail.
    EXPECT_NE(client::TakeInstanceLock(QString::fromStdString(stale)), nullptr);
}
