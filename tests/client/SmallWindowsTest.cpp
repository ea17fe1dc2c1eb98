/*
 * Drives the client's smaller windows through their widgets: the camera dialog's hover arrows, the
 * help, quit, theme and language menu items, the statistics, about and sound windows, Ctrl+C
 * handling in read-only texts, and the painting of a round's result. Each test builds its own
 * ClientWindows, sends synthetic events or triggers actions, and then checks the running game, the
 * shared AppSettings and the files written into the test's folder. Message box texts are read back
 * from w.messages or from a MessageRecorder. The tests that change PATH, the language or the music
 * player put them back before they end.
 */
#include <algorithm>
#include <cmath>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <set>

#include "ClientFixture.h"
#include "client/Vue3Dsc.h"
#include "client/VueApropos.h"
#include "game/JeuMessages.h"
#include "client/VueInfoJeu.h"
#include "client/VueSon.h"
#include "client/VueStatistique.h"

namespace {
// Sends times mouse-move events to w with y fixed at 5 and x cycling through 5, 6 and 7 (times 5
// gives 5, 6, 7, 5, 6). The camera tests count each event as one step.
void hover(QWidget* w, int times) {
    for (int i = 0; i < times; ++i) {
        QMouseEvent e(QEvent::MouseMove, QPointF(5 + i % 3, 5), QPointF(5 + i % 3, 5), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
}
// findChild searches all of Form17's descendants and returns the first widget with that object
// name.
QWidget* arrow(const char* name) { return client::AppForms().Form17->findChild<QWidget*>(name); }
} // namespace

// Settings is compared whole with ==, so the hovers and the Button1 click fail the test if they
// write any field while no game exists.
TEST(CameraDialog, WithoutAGameNothingMoves) {
    ClientWindows w;
    const client::Settings before = client::AppSettings();
    hover(arrow("Image2"), 5);
    hover(arrow("Image7"), 3);
    client::AppForms().Form17->Button1->click();
    EXPECT_TRUE(client::AppSettings() == before);
}

// Five hovers on Image2 add 5 × 50 = 250 to the camera's z, in the game and in the settings alike.
// Each other arrow then moves one value by its step, with the setting following the game value
// after every step, and Button1 finally puts the camera at fixed values.
TEST(CameraDialog, EachHoverStepMovesOneCameraValue) {
    ClientWindows w;
    w.main().NouvellePartieLocal();
    Jeu& g = *w.main().CurrentGame;
    const double z = g.CameraPosition[2];
    hover(arrow("Image2"), 5);
    EXPECT_DOUBLE_EQ(g.CameraPosition[2], z + 250);
    EXPECT_DOUBLE_EQ(client::AppSettings().CameraPositionZ, z + 250);
    // Ties an arrow to the game value it moves, the setting that must mirror it, and the change
    // expected from one hover event.
    struct Row {
        const char* name;
        double* value;
        double* setting;
        double step;
    };
    client::Settings& s = client::AppSettings();
    // Angle arrows change by a thirty-sixth per event and position arrows by 50. Rows come in
    // opposite pairs, except Image43, which lowers z by 50.
    const Row rows[] = {
        {"Image7", &g.CameraAngleX, &s.CameraAngleX, -1.0 / 36},
        {"Image9", &g.CameraAngleX, &s.CameraAngleX, 1.0 / 36},
        {"Image10", &g.CameraAngleY, &s.CameraAngleY, -1.0 / 36},
        {"Image8", &g.CameraAngleY, &s.CameraAngleY, 1.0 / 36},
        {"Image1", &g.CameraPosition[0], &s.CameraPositionX, -50},
        {"dImage13", &g.CameraPosition[0], &s.CameraPositionX, 50},
        {"Image3", &g.CameraPosition[1], &s.CameraPositionY, -50},
        {"Image4", &g.CameraPosition[1], &s.CameraPositionY, 50},
        {"Image43", &g.CameraPosition[2], &s.CameraPositionZ, -50},
    };
    // before is read again for each row, so each pair of rows cancels out: for example, the X
    // angle goes from a to a − 1/36 with Image7 and back to a with Image9.
    for (const Row& r : rows) {
        const double before = *r.value;
        hover(arrow(r.name), 1);
        EXPECT_DOUBLE_EQ(*r.value, before + r.step) << r.name;
        EXPECT_DOUBLE_EQ(*r.setting, *r.value) << r.name;
    }
    // Button1 resets the camera whatever steps came before. The settings' z follows the reset, not
    // only the game's.
    client::AppForms().Form17->Button1->click();
    EXPECT_DOUBLE_EQ(g.CameraAngleX, -0.5235987755982988);
    EXPECT_DOUBLE_EQ(g.CameraAngleY, -3.141592653589793);
    EXPECT_EQ(g.CameraPosition, (std::array<double, 3>{0, -800, -2200}));
    EXPECT_DOUBLE_EQ(s.CameraPositionZ, -2200);
}

// Triggering NouvellePartie1 shows the camera dialog. Closing the dialog must clear the item's
// check mark so that the menu matches the window.
TEST(CameraDialog, ClosingUnticksItsMenuItem) {
    ClientWindows w;
    w.main().NouvellePartieLocal();
    w.main().NouvellePartie1->trigger();
    EXPECT_TRUE(client::AppForms().Form17->isVisible());
    client::AppForms().Form17->close();
    EXPECT_FALSE(w.main().NouvellePartie1->isChecked());
}

// The help file is removed and the player editor is not present in the test folder, so both items
// report a failure. The ASSERT on the count stops the test before the texts are indexed when fewer
// than two messages arrived.
TEST(MainMenus, HelpAndPlayerEditorFailuresAreReported) {
    ClientWindows w;
    QFile::remove(QString::fromStdString(w.folder.path() + "/doc/morvatel.html"));
    w.main().RglesCommandes1->trigger();
    w.main().Editiondesjoueurs1->trigger();
    ASSERT_EQ(w.messages.texts.size(), 2u);
    EXPECT_EQ(w.messages.texts[0], "Problem in calling the help file.");
    EXPECT_EQ(w.messages.texts[1], "Vrk Editor not found. You can download it at Morvatel Online.");
}

// Each case writes a script named xdg-open that exits with the case's code. Exit 3 and a missing
// opener give the same "no program" text, exit 4 gives "could not open", and exit 0 gives no
// message.
TEST(MainMenus, HelpTellsWhatFailedWhenTheDesktopCannotOpenIt) {
    struct Case {
        const char* what;
        const char* opener;  // the xdg-open on the path; nullptr: none at all
        std::vector<std::string> messages;
    };
    const std::string failed = "Problem in calling the help file. ";
    const Case cases[] = {
        {"an opener that opens it", "exit 0", {}},
        {"no application for HTML files", "exit 3", {failed + "No program on this desktop opens this kind of file."}},
        {"an application that fails", "exit 4", {failed + "The desktop could not open it."}},
        {"no opener at all", nullptr, {failed + "No program on this desktop opens this kind of file."}},
    };
    // PATH is saved once and put back right after each trigger, so the fake opener is found only
    // during that call.
    const QByteArray path = qgetenv("PATH");
    for (const Case& c : cases) {
        // A new window for each case keeps one case's messages out of the next. An empty help file
        // is created so that any failure comes from the opener and not from a missing file.
        ClientWindows w;
        QFile help(QString::fromStdString(w.folder.path() + "/doc/morvatel.html"));
        QDir().mkpath(QFileInfo(help).path());
        ASSERT_TRUE(help.open(QIODevice::WriteOnly));
        help.close();
        QTemporaryDir bin;
        if (c.opener) {
            QFile script(bin.filePath("xdg-open"));
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            // The script is the shell line followed by the case's command. It is then made
            // readable and executable by its owner so that it can be run.
            script.write(QByteArray("#!/bin/sh\n") + c.opener + "\n");
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        }
        // With an opener, PATH is the temporary folder followed by /bin and /usr/bin. Without one,
        // PATH is only the empty temporary folder, so no xdg-open can be found.
        qputenv("PATH", QFile::encodeName(bin.path()) + (c.opener ? ":/bin:/usr/bin" : ""));
        w.main().RglesCommandes1->trigger();
        qputenv("PATH", path);
        // The opener runs on its own; the window goes on meanwhile.
        for (QProcess* p : QCoreApplication::instance()->findChildren<QProcess*>()) p->waitForFinished(5000);
        // After every QProcess child has finished (each waited on for up to 5 s), the 20 ms wait
        // delivers the events the finished process queued before the messages are compared.
        QTest::qWait(20);
        EXPECT_EQ(w.messages.texts, c.messages) << c.what;
    }
}

// A second recorder, answering No, takes the confirmation question. Its texts must hold exactly
// that question, and the main window must stay open.
TEST(MainMenus, QuitAsksFirst) {
    ClientWindows w;
    MessageRecorder no(platform::MsgAnswer::No);
    w.main().Quitter1->trigger();
    EXPECT_EQ(no.texts, std::vector<std::string>{"Do you really want to quit Morvatel ?"});
    EXPECT_TRUE(w.main().isVisible());
}

// The submenu must hold five entries with Standard Theme ticked. A game is started before Wood
// Table is triggered so that the running game's table colour can be checked as well as the
// settings and param.ini.
TEST(MainMenus, TheThemesSubmenuListsTheThemesAndSwitchesThem) {
    ClientWindows w;
    QStringList captions;
    QAction* wood = nullptr;
    for (QAction* a : w.main().thmes1->actions()) {
        captions << a->text();
        if (a->text() == "Wood Table") wood = a;
        if (a->text() == "Standard Theme") EXPECT_TRUE(a->isChecked());
    }
    EXPECT_EQ(captions.size(), 5);  // three themes, the separator and "Download themes"
    ASSERT_NE(wood, nullptr);
    w.main().NouvellePartieLocal();
    wood->trigger();
    EXPECT_EQ(client::AppSettings().ThemeFilePath, "Wood Table.thm");
    EXPECT_EQ(w.main().CurrentGame->Theme[Jeu::ThemeTable], client::AppSettings().TableColor);
    EXPECT_NE(w.folder.read("param.ini").find("Theme file path=Wood Table.thm"), std::string::npos);
}

// The window shows the four counts from datas.sta in its labels. Button2 rewrites the file and the
// labels as zeros, and Escape hides the window.
TEST(StatisticsWindow, ShowsTheFileAndResetsIt) {
    ClientWindows w;
    w.folder.write("datas.sta", "5\r\n4\r\n3\r\n2\r\n");  // played, pigs given, won, lost
    w.main().Statistiques1->trigger();
    // The cast to TForm6 gives access to the labels and buttons. It holds only while Form6 is
    // created as a TForm6.
    auto* stats = static_cast<client::TForm6*>(client::AppForms().Form6);
    ASSERT_TRUE(stats->isVisible());
    EXPECT_EQ(w.main().Stats, (Statistics{5, 4, 3, 2}));
    EXPECT_EQ(stats->Played->text(), "5");
    EXPECT_EQ(stats->Won->text(), "3");
    EXPECT_EQ(stats->Lost->text(), "2");
    EXPECT_EQ(stats->PigsGiven->text(), "4");
    stats->Button2->click();
    EXPECT_EQ(w.folder.read("datas.sta"), "0\r\n0\r\n0\r\n0\r\n");
    for (QLabel* l : {stats->Played, stats->Won, stats->Lost, stats->PigsGiven}) EXPECT_EQ(l->text(), "0");
    QTest::keyClick(stats, Qt::Key_Escape);
    EXPECT_FALSE(stats->isVisible());
}

// The about box shows the same version in two labels, and closing it hides it.
TEST(AboutBox, ShowsTheVersion) {
    ClientWindows w;
    w.main().VOREKDomino1->trigger();
    auto* about = static_cast<client::TForm2*>(client::AppForms().Form2);
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(about->Label2->text(), "Dominoes 3.0.3");
    EXPECT_EQ(about->Label8->text(), "MORVATEL Dominoes 3.0.3");
    about->close();
    EXPECT_FALSE(about->isVisible());
}

namespace {
// Records each ClipPlayer call as a string, in order. Play and PlayCd set playing, Stop clears it,
// and Playing reports it, so the sound window's button states follow the recorded calls. Pause,
// NextTrack and PreviousTrack leave playing unchanged.
struct RecordingMusic : client::ClipPlayer {
    std::vector<std::string> calls;
    bool playing = false;
    void Play(const std::string& f) override {
        calls.push_back("play " + f);
        playing = true;
    }
    void Stop() override {
        calls.push_back("stop");
        playing = false;
    }
    void PlayCd() override {
        calls.push_back("cd");
        playing = true;
    }
    void Pause() override { calls.push_back("pause"); }
    void NextTrack() override { calls.push_back("next"); }
    void PreviousTrack() override { calls.push_back("previous"); }
    bool Playing() const override { return playing; }
};
} // namespace

// In mode 1 Play starts GameSoundPath, and a missing file leads to no call at all. While music
// plays, Play and Eject are disabled and Stop is enabled. Switching the sound off stops the music
// and writes "Put sound=0", and switching it on writes "Put sound=1". In mode 2 Play starts the CD
// and Eject is enabled.
TEST(SoundWindow, SwitchesSoundAndDrivesTheMusic) {
    ClientWindows w;
    client::TForm1& main = w.main();
    RecordingMusic music;
    main.Music = &music;
    // Devices present and sound on are set before FormCreate so that the window sets itself up as
    // on a machine with sound.
    main.Voice.SoundDevicesPresent = true;
    main.Voice.SoundOn = true;
    auto* sound = static_cast<client::TForm5*>(client::AppForms().Form5);
    sound->FormCreate();  // as at a start on a machine with sound
    client::Settings& s = client::AppSettings();

    s.SoundMode = 1;
    s.GameSoundPath = "no-such-music.mp3";
    // The settings were changed directly, so UpdateButton is called to recompute which buttons are
    // enabled.
    sound->UpdateButton();
    EXPECT_TRUE(sound->IPlay->isEnabled());
    sound->IPlay->click();
    EXPECT_TRUE(music.calls.empty()) << "a missing music file plays nothing";

    s.GameSoundPath = "sounds/start.wav";
    sound->IPlay->click();
    EXPECT_EQ(music.calls, std::vector<std::string>{"play sounds/start.wav"});
    EXPECT_FALSE(sound->IPlay->isEnabled());
    EXPECT_TRUE(sound->IStop->isEnabled());
    EXPECT_FALSE(sound->IEject->isEnabled());
    sound->INext->click();
    sound->IPrev->click();
    sound->IStop->click();
    EXPECT_EQ(music.calls, (std::vector<std::string>{"play sounds/start.wav", "next", "previous", "stop"}));

    // The music is started again so that switching the sound off has a playing track to stop.
    sound->IPlay->click();
    sound->SoundOn->click();  // shown while sound is on: switches it off
    EXPECT_FALSE(main.Voice.SoundOn);
    EXPECT_FALSE(s.PutSound);
    EXPECT_EQ(music.calls.back(), "stop");
    EXPECT_NE(w.folder.read("param.ini").find("Put sound=0"), std::string::npos);
    EXPECT_FALSE(sound->IPlay->isEnabled());
    sound->SoundOff->click();
    EXPECT_TRUE(main.Voice.SoundOn);
    EXPECT_NE(w.folder.read("param.ini").find("Put sound=1"), std::string::npos);

    s.SoundMode = 2;
    sound->UpdateButton();
    EXPECT_TRUE(sound->IEject->isEnabled());
    sound->IPlay->click();
    EXPECT_EQ(music.calls.back(), "cd");
    // music is a local declared after w, so it is destroyed first. Music is pointed back at
    // main.MP4 so that the window does not hold its address during teardown.
    main.Music = &main.MP4;
}

TEST(SoundWindow, HiddenWithoutDevicesAndClosingUnticksItsItem) {
    ClientWindows w;
    auto* sound = static_cast<client::TForm5*>(client::AppForms().Form5);
    EXPECT_FALSE(sound->isVisible());
    EXPECT_FALSE(sound->SoundOn->isEnabled() && !w.main().Voice.SoundDevicesPresent);
    sound->show();
    w.main().Controleduson1->setChecked(true);
    sound->close();
    EXPECT_FALSE(w.main().Controleduson1->isChecked());
}

// The submenu must hold four entries with English ticked. Choosing the French entry stores its
// .lng file in the settings and param.ini and changes the menu captions and GameTexts.
TEST(MainMenus, TheLanguageSubmenuSwitchesEveryCaption) {
    ClientWindows w;
    QStringList names;
    QAction* french = nullptr;
    for (QAction* a : w.main().Language1->actions()) {
        names << a->text();
        if (a->text() == QString::fromLatin1("Fran\xe7" "ais")) french = a;
        if (a->text() == "English") EXPECT_TRUE(a->isChecked());
    }
    EXPECT_EQ(names.size(), 4);  // two languages, the separator and "Download languages"
    ASSERT_NE(french, nullptr);
    const QString englishGame = w.main().Partie1->title();
    french->trigger();
    EXPECT_EQ(client::AppSettings().LngFilePath, "morvatel30_francais.lng");
    EXPECT_NE(w.main().Partie1->title(), englishGame);
    EXPECT_NE(w.main().NewGame1->text(), "New Game");
    EXPECT_NE(GameTexts().HasWonTheRound, "has won the round");
    EXPECT_NE(w.folder.read("param.ini").find("morvatel30_francais.lng"), std::string::npos);
    // And back, for the tests that follow.
    for (QAction* a : w.main().Language1->actions())
        if (a->text() == "English") a->trigger();
    EXPECT_EQ(w.main().NewGame1->text(), "New Game");
    EXPECT_EQ(GameTexts().HasWonTheRound, "has won the round");
}

// One content has only two lines and the other has four lines that are not numbers. Each must give
// exactly one message, leave the window hidden and leave Stats at the {1, 1, 1, 1} set beforehand.
TEST(StatisticsWindow, AnUnreadableFileIsToldAndTheWindowStaysClosed) {
    for (const char* content : {"5\r\n4\r\n", "five\r\nfour\r\nthree\r\ntwo\r\n"}) {
        SCOPED_TRACE(content);
        ClientWindows w;
        w.main().Stats = Statistics{1, 1, 1, 1};
        w.folder.write("datas.sta", content);
        w.main().Statistiques1->trigger();
        EXPECT_EQ(w.messages.texts, std::vector<std::string>{"The statistics file could not be read."});
        EXPECT_FALSE(client::AppForms().Form6->isVisible());
        EXPECT_EQ(w.main().Stats, (Statistics{1, 1, 1, 1})) << "the counters stay as they were";
    }
}

// z starts 60 below the limit. One step of 50 reaches limit − 10, and the next would reach limit +
// 40, so the three further hovers leave z where it is. Image43 then brings it back down by 50,
// with no message box at any point.
TEST(CameraDialog, StopsAtTheLimitTheSettingsFileAccepts) {
    ClientWindows w;
    w.main().NouvellePartieLocal();
    Jeu& g = *w.main().CurrentGame;
    g.CameraPosition[2] = client::CameraValueLimit - 60;
    hover(arrow("Image2"), 1);
    EXPECT_DOUBLE_EQ(g.CameraPosition[2], client::CameraValueLimit - 10);
    hover(arrow("Image2"), 3);
    EXPECT_DOUBLE_EQ(g.CameraPosition[2], client::CameraValueLimit - 10);
    EXPECT_DOUBLE_EQ(client::AppSettings().CameraPositionZ, client::CameraValueLimit - 10);
    hover(arrow("Image43"), 1);
    EXPECT_DOUBLE_EQ(g.CameraPosition[2], client::CameraValueLimit - 60) << "and moves back";
    EXPECT_TRUE(w.messages.texts.empty());
}

// Three redraws in a row with z at 1e308 give no message until the event queue is processed. After
// that, each failure text appears only once. A new game then allows the same text once more, even
// after two redraws.
TEST(CameraDialog, ARedrawThatCannotBeDoneIsToldOncePerGame) {
    ClientWindows w;
    w.main().NouvellePartieLocal();
    Jeu& g = *w.main().CurrentGame;
    g.CameraPosition[2] = 1e308;  // every face's sum overflows
    for (int i = 0; i < 3; ++i) g.RedrawTable();
    EXPECT_TRUE(w.messages.texts.empty()) << "told once the redraw's caller has returned";
    // The failure is told through a queued event, so processEvents is needed before any text can
    // be seen.
    QCoreApplication::processEvents();
    ASSERT_FALSE(w.messages.texts.empty());
    // A set drops duplicates, so it is smaller than the list whenever a text was told twice.
    const std::set<std::string> distinct(w.messages.texts.begin(), w.messages.texts.end());
    EXPECT_EQ(distinct.size(), w.messages.texts.size()) << "a failure told twice";
    EXPECT_TRUE(distinct.count("Exception in Add Method"));
    // A new game tells it again, once.
    w.messages.texts.clear();
    w.main().NouvellePartieLocal();
    w.main().CurrentGame->CameraPosition[2] = 1e308;
    w.main().CurrentGame->RedrawTable();
    w.main().CurrentGame->RedrawTable();
    QCoreApplication::processEvents();
    EXPECT_EQ(std::count(w.messages.texts.begin(), w.messages.texts.end(), "Exception in Add Method"), 1);
}

// A camera step puts every pip's near side on the eye plane: the redraw of the step cannot
// project them. The box opens once the step's handler has returned, and while it is open
// the game goes on (a computer seat lays a tile, which rebuilds the table's models).
TEST(CameraDialog, ARendererFailureBoxOpensAfterTheRedrawAndTheGameGoesOnUnderIt) {
    // The test needs a game in which both computer seats move, and a camera one step above the
    // point where the pips can no longer be projected.
    ClientWindows w;
    client::Settings& s = client::AppSettings();
    s.CpuSpeed = 12;
    s.CameraAngleX = s.CameraAngleY = 0;
    s.CameraPositionX = s.CameraPositionY = 0;
    // The settings are changed before any game exists, so the games started below begin with this
    // camera.
    s.CameraPositionZ = 299;  // one step above the plane: the pips project
    client::TForm1& main = w.main();
    // A deal after which both computer seats move.
    for (std::uint32_t seed = 1;; ++seed) {
        platform::SetFixedSeed(seed);
        main.CurrentGame.reset();
        main.NouvellePartieLocal();
        if (main.CurrentGame->SeatToMove == 2) break;
    }
    ASSERT_TRUE(w.messages.texts.empty());
    Jeu& g = *main.CurrentGame;
    int playedAtOpen = -1;
    // The first callback records how many tiles were played when the box opens, and the second
    // reports when a later tile has been played. playedAtOpen starts at −1 so that the check at
    // the end also fails if the box never opened.
    w.messages.RunEventLoopWhileOpen(
        10000, [&] { playedAtOpen = g.PlayedCount(); }, [&] { return g.PlayedCount() > playedAtOpen; });
    hover(arrow("Image43"), 1);  // z 249: a pip's z = 249 - (S/4 - 1) - S/4 = 0
    EXPECT_DOUBLE_EQ(g.CameraPosition[2], 249);
    EXPECT_TRUE(w.messages.texts.empty()) << "no box inside the redraw";
    // Waits up to 100 × 10 ms for the box text and stops as soon as one appears.
    for (int i = 0; i < 100 && w.messages.texts.empty(); ++i) QTest::qWait(10);
    EXPECT_EQ(w.messages.texts, std::vector<std::string>{"Exception in PerspectiveProject method"});
    EXPECT_GT(g.PlayedCount(), playedAtOpen) << "a computer seat moved while the box was open";
    EXPECT_EQ(w.messages.deepest, 1);
}

// Ctrl+C is the Connect item's short cut in every window of the program; in a read-only text
// that has the focus it copies the selection instead.
TEST(MainMenus, CtrlCInAReadOnlyTextCopiesItsSelection) {
    // The same Ctrl+C is sent to three read-only memos: the information window's, Form12's Memo1
    // and Form14's MemoReceived. Each must copy its selection to the clipboard without triggering
    // Connect1.
    ClientWindows w;
    QPlainTextEdit* log = client::AppForms().Form4->Memo1;
    QPlainTextEdit* chat = client::AppForms().Form12->findChild<QPlainTextEdit*>("Memo1");
    QPlainTextEdit* lobby = client::AppForms().Form14->findChild<QPlainTextEdit*>("MemoReceived");
    for (QPlainTextEdit* memo : {log, chat, lobby}) {
        ASSERT_NE(memo, nullptr);
        SCOPED_TRACE(memo->window()->objectName().toStdString());
        // The clipboard is cleared so that the text found afterwards can only come from this
        // memo's copy.
        QGuiApplication::clipboard()->clear();
        QSignalSpy connect(w.main().Connect1, &QAction::triggered);
        memo->window()->show();
        memo->window()->activateWindow();
        // Qt shortcuts apply only in the active window, so the test stops if the memo's window
        // cannot become active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(memo->window()));
        memo->setEnabled(true);  // the lobby's, as once a message has arrived
        memo->parentWidget()->setEnabled(true);
        memo->setPlainText("Ann: hello");
        memo->selectAll();
        memo->setFocus();
        QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "Ann: hello");
        EXPECT_EQ(connect.count(), 0);
        // The window is hidden so that the next memo's window can take the activation.
        memo->window()->hide();
    }
    // Elsewhere the short cut still connects.
    w.main().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.main()));
    // A new spy counts only the triggers from this key press. With no read-only text focused,
    // Ctrl+C must trigger Connect1 exactly once.
    QSignalSpy connect(w.main().Connect1, &QAction::triggered);
    QTest::keyClick(&w.main(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(connect.count(), 1);
}

// Every button of the sound window shows a picture of the style (the installed fonts lack the
// media symbols); only the options button keeps its text.
TEST(SoundWindow, EveryTransportButtonShowsTheStylesPicture) {
    // Each transport button must have an icon and empty text. BitBtn1 is the one that keeps its
    // "..." caption.
    ClientWindows w;
    auto* sound = static_cast<client::TForm5*>(client::AppForms().Form5);
    for (QToolButton* b : {sound->SoundOn, sound->SoundOff, sound->IPrev, sound->IPlay, sound->IPause, sound->IStop,
                           sound->INext, sound->IEject}) {
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_FALSE(b->icon().isNull());
        EXPECT_TRUE(b->text().isEmpty()) << b->text().toStdString();
    }
    EXPECT_EQ(sound->BitBtn1->text(), "...");
}

// The round's result is written in black on the table, not in the highlighted names' colour.
TEST(MainPaint, TheRoundsResultIsWrittenInBlack) {
    ClientWindows w;
    client::TForm1& main = w.main();
    main.NouvellePartieLocal();
    // Timer1 is stopped so that FormPaint draws exactly the state set below.
    main.Timer1->stop();
    Jeu& g = *main.CurrentGame;
    // The lighted text is pure green and the table is grey, so any pure-green pixel found must
    // come from the lighted-text colour.
    g.Theme[Jeu::ThemeLightedText] = 0x00FF00;
    g.Theme[Jeu::ThemeTable] = 0x808080;
    main.CurrentTableColor = 0x808080;
    g.RoundOver = true;
    g.Winners = {0};
    g.Pigs = {2};
    main.FormPaint();
    const platform::Bitmap& surface = main.Surface();
    int black = 0, lighted = 0;
    // Scans the rows from 125 to 189, or fewer if the surface is shorter, across the full width.
    // It needs more than 50 pure-black pixels and no lighted ones.
    for (int y = 125; y < 190 && y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x) {
            const int c = surface.Pixel(x, y);
            black += c == 0;
            lighted += c == 0x00FF00;
        }
    EXPECT_GT(black, 50) << "the winners' and the pigs' lines";
    EXPECT_EQ(lighted, 0);
}
