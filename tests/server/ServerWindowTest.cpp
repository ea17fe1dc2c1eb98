// The server's main window without a site: start-up, the login check's replies, connect,
// the tray menu, the options window, statistics, languages and the close.
#include "ServerFixture.h"
#include "platform/TextFile.h"
#include "server/Autostart.h"
#include "support/ShownTexts.h"

namespace {

// The box's texts in order, so a whole list compares in one EXPECT_EQ.
std::vector<std::string> items(QComboBox* box) {
    std::vector<std::string> out;
    for (int i = 0; i < box->count(); ++i) out.push_back(box->itemText(i).toStdString());
    return out;
}

class ServerWindow : public ServerFixture {};

} // namespace

TEST_F(ServerWindow, AStartWithoutSettingsWritesTheDefaultsAndChecksAnEmptyAccount) {
    // Empty settings write no param_ds.ini, so the start itself writes the default file checked
    // below.
    StartServer("");
    auto lines = platform::ReadLines(folder.path() + "/param_ds.ini");
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->size(), 37u);
    EXPECT_EQ((*lines)[20], "110");
    // Four statistics, each 0, each ending in CRLF.
    EXPECT_EQ(folder.read("datas_ds.sta"), "0\r\n0\r\n0\r\n0\r\n");
    EXPECT_EQ(main->size(), QSize(350, 340));
    EXPECT_TRUE(main->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(main->PageControl1->count(), 3);
    EXPECT_NE(main->Memo2->toPlainText().toStdString().find(" : MORVATEL Lauching"), std::string::npos);
    EXPECT_FALSE(main->Timer1->isActive());
    EXPECT_TRUE(main->Timer2->isActive());

    // Fired by hand, the check goes out with an empty nickname and password, and the timer's
    // period becomes 300000 ms, five minutes, for the next tries.
    main->Timer2Timer();
    EXPECT_EQ(main->Timer2->interval(), 300000);
    EXPECT_TRUE(main->Connect1->isEnabled());
    EXPECT_TRUE(main->Actions1->isEnabled());
    // Http component 0 carries the login check (req=00), and component 1 carries the log-in
    // (req=01).
    EXPECT_NE(main->Http->Component(0).LastUrl().find("all/page0.php?req=00&wsurnom=&wpassword=&iop=1"),
              std::string::npos);
}

TEST_F(ServerWindow, TheLoginCheckReplyListsTheCompetitionsByKind) {
    // Kind 0 becomes C, 2 becomes W and 1 becomes T, while Odd of kind 5 matches none and is left
    // out, so four records give three items; an empty list gives the single placeholder item.
    struct Case {
        std::string reply;
        std::vector<std::string> listed;
    } cases[] = {
        {"*00:*", {"(None competition)"}},
        {"*00:[World;0][Cup;2][Tour;1][Odd;5]*", {"World (C)", "Cup (W)", "Tour (T)"}},
    };
    // A fresh server for each case, because after an accepted check the robot has logged in, which
    // would change the next case's start.
    for (const Case& c : cases) {
        // Each reply to a server of its own: the first one's log-in is a session.
        if (main) server::DestroyServerWindows();
        StartServer(SettingsText("robot", "pw", FreePort()));
        main->show();
        main->ToolButton5->setEnabled(false);
        // The reply goes straight to the success handler, as if the site had answered the check.
        main->NMHTTP0Success(c.reply);
        EXPECT_EQ(items(main->ComboBox1), c.listed) << c.reply;
        EXPECT_EQ(main->ComboBox1->currentIndex(), 0);
        EXPECT_TRUE(main->LoginChecked);
        EXPECT_TRUE(main->AccountAccepted);
        // An accepted check stops Timer2, so no further check is scheduled.
        EXPECT_FALSE(main->Timer2->isActive());
        // Accepted: the robot logs in and the server leaves the screen.
        EXPECT_NE(main->Http->Component(1).LastUrl().find("req=01&wsurnom=robot"), std::string::npos);
        EXPECT_FALSE(main->isVisible());
    }
    // Any other text (a page in place of the reply) is a failed check, tried again; nothing
    // is logged into.
    server::DestroyServerWindows();
    StartServer(SettingsText("robot", "pw", FreePort()));
    main->show();
    // Text that is not a check reply counts as a failed check.
    main->NMHTTP0Success("garbage");
    EXPECT_EQ(items(main->ComboBox1), std::vector<std::string>{"(None competition)"});
    EXPECT_FALSE(main->LoginChecked);
    // Timer2 keeps running, so the check is tried again.
    EXPECT_TRUE(main->Timer2->isActive());
    // An empty LastUrl means the log-in request was never made.
    EXPECT_EQ(main->Http->Component(1).LastUrl(), "");
    EXPECT_TRUE(main->isVisible());
}

TEST_F(ServerWindow, ARefusedAccountOpensTheOptionsAndDoesNotConnect) {
    StartServer(SettingsText("robot", "bad", FreePort()));
    main->show();
    // The refusal code id, alone between *rj: and the closing stars, marks the account refused and
    // shows the options window.
    main->NMHTTP0Success("*rj:id**");
    EXPECT_FALSE(main->AccountAccepted);
    EXPECT_TRUE(server::AppForms().Form8->isVisible());
    EXPECT_EQ(main->Http->Component(1).LastUrl(), "");
    EXPECT_TRUE(main->isVisible());
    // "*rj:id" followed by anything else is no account refusal.
    server::AppForms().Form8->hide();
    // One letter more and the code is no longer id, so the account counts as accepted.
    main->NMHTTP0Success("*rj:idx*");
    EXPECT_TRUE(main->AccountAccepted);
}

TEST_F(ServerWindow, ANicknameTheLobbyWouldSplitIsRefusedBeforeAnyRequest) {
    // Each nickname holds one of the four characters that the lobby's replies use as separators.
    for (const char* nick : {"a;b", "a&b", "a*b", "a]b"}) {
        StartServer(SettingsText(nick, "pw", FreePort()));
        // ToolButton5 is Connect, and the nickname is checked before any request, so component 1
        // stays unused.
        main->ToolButton5Click();
        EXPECT_EQ(main->Http->Component(1).LastUrl(), "") << nick;
        ASSERT_FALSE(messages.texts.empty());
        EXPECT_EQ(messages.texts.back(), "Invalid nickname. No * & ; ] please.");
        // Destroyed and nulled here so the next StartServer begins with no windows and TearDown
        // does not destroy them twice.
        server::DestroyServerWindows();
        main = nullptr;
    }
}

TEST_F(ServerWindow, TheTrayMenuFollowsConnectAndDisconnect) {
    StartServer(SettingsText("robot", "pw", FreePort()));
    // This is the state after a log-in with one user: connected, the computer seat in ListBox2 and
    // one opponent.
    ConnectedWithOneUser("10.0.0.5", 2032);
    EXPECT_TRUE(main->Disconnect2->isEnabled());
    EXPECT_FALSE(main->Actions1->isEnabled());
    EXPECT_TRUE(main->ToolButton6->isEnabled());
    EXPECT_EQ(main->ListBox2->item(0)->text().toStdString(), "Standard Player (CPU)");
    EXPECT_EQ(main->OpponentCount, 1);
    // The account, the game port and the proxies cannot change under a connected robot.
    const server::TForm8& options = *server::AppForms().Form8;
    EXPECT_FALSE(options.GroupBoxNetwork->isEnabled());
    EXPECT_FALSE(options.GroupBoxServer->isEnabled());
    EXPECT_FALSE(options.GroupBoxProxy->isEnabled());

    // A failed log-in request returns everything to the disconnected state: the options unlock,
    // the opponents are cleared and the user grid shows Not connected.
    main->NMHTTP1Failure();
    EXPECT_TRUE(main->Actions1->isEnabled());
    EXPECT_TRUE(options.GroupBoxServer->isEnabled());
    EXPECT_FALSE(main->Disconnect2->isEnabled());
    EXPECT_EQ(main->OpponentCount, 0);
    EXPECT_EQ(main->GridUsers->item(0, 0)->text().toStdString(), "Not connected");
}

TEST_F(ServerWindow, MinimisingWithoutANotificationAreaHidesTheServerAndSaysSoOnce) {
    trayAvailable = false;
    StartServer(SettingsText("robot", "pw", FreePort()));
    main->show();
    // Three rounds of hiding and reopening, then a fourth hide, so a note written on each hide
    // would show several times.
    for (int i = 0; i < 3; ++i) {
        main->Minimize();
        EXPECT_FALSE(main->isVisible());
        main->Open1Click();
        EXPECT_TRUE(main->isVisible());
    }
    main->Minimize();
    const std::string history = main->Memo2->toPlainText().toStdString();
    const std::string note = "No notification area";
    EXPECT_NE(history.find(note), std::string::npos);
    // The first and last places of the note agree only when it appears once.
    EXPECT_EQ(history.find(note), history.rfind(note)) << history;
}

TEST_F(ServerWindow, ClosingTheOptionsStoresEverythingAndSwitchesTheAutostartEntry) {
    StartServer(SettingsText("robot", "pw", FreePort(), 0));
    server::TForm8& o = *server::AppForms().Form8;
    main->Options1Click();
    ASSERT_TRUE(o.isVisible());
    o.Edit114->setText("newbot");
    o.Edit111->setText("secret");
    o.SpinEdit112->setValue(4567);
    o.CheckBox1->setChecked(true);
    o.CheckBox1Click();
    o.Button1Click();  // "Annuler" still stores and saves
    EXPECT_FALSE(o.isVisible());
    const server::ServerSettings& s = server::AppSettings();
    EXPECT_EQ(s.Surname, "newbot");
    EXPECT_EQ(s.ServerPort, 4567);
    EXPECT_EQ(s.PlayWithCpu, 1);
    EXPECT_EQ(s.BeServer, 1);
    auto lines = platform::ReadLines(folder.path() + "/param_ds.ini");
    ASSERT_TRUE(lines);
    // Line indexes count from 0: 14 holds the nickname and 20 the port.
    EXPECT_EQ((*lines)[14], "newbot");
    EXPECT_EQ((*lines)[13], "1");
    EXPECT_EQ((*lines)[20], "4567");
    EXPECT_EQ((*lines)[29], "TRUE");
    // The autostart entry goes under config/autostart in the folder that the fixture's
    // XDG_CONFIG_HOME points to.
    EXPECT_NE(folder.read("config/autostart/mvtserver.desktop").find("Exec="), std::string::npos);
    // No login reply has come yet: changed or not, nothing is sent.
    EXPECT_EQ(main->Http->Component(0).LastUrl(), "");

    // With a check already answered, closing after an account change sends a new check with the
    // new nickname and password.
    main->LoginChecked = true;
    main->Options1Click();
    o.CheckBox1->setChecked(false);
    o.CheckBox1Click();
    o.close();
    // Unchecking removes the entry, so the file reads empty.
    EXPECT_EQ(folder.read("config/autostart/mvtserver.desktop"), "");
    EXPECT_NE(main->Http->Component(0).LastUrl().find("req=00&wsurnom=newbot&wpassword=secret"),
              std::string::npos);
}

TEST_F(ServerWindow, ClosingTheOptionsWhileConnectedOrUnchangedSendsNoCheck) {
    StartServer(SettingsText("robot", "pw", FreePort()));
    main->LoginChecked = true;
    server::TForm8& o = *server::AppForms().Form8;
    main->Options1Click();
    // Closing without a change sends no check.
    o.close();  // unchanged
    EXPECT_EQ(main->Http->Component(0).LastUrl(), "");
    ConnectedWithOneUser("10.0.0.5", 2032);
    main->Options1Click();
    o.Edit114->setText("other");
    // A key press in an edit, as a typing user makes, on top of the new text.
    o.EditKeyPress('x');
    o.close();
    // While connected, even a changed nickname sends no check.
    EXPECT_EQ(main->Http->Component(0).LastUrl(), "");
}

TEST_F(ServerWindow, AProfileLevelOf123ShowsEveryStar) {
    StartServer(SettingsText("robot", "pw", FreePort()));
    folder.write("players/star.vrk", "[Player]\r\n\r\nEditor=someone\r\nName=Star player\r\n"
                                     "Comment=Nowhere\r\nIndex=123\r\nDirectory=none\r\n\r\n\r\n\r\n\r\nx.jpg\r\n");
    server::AppSettings().LeftPlayerFile = "star.vrk";
    server::TForm8& o = *server::AppForms().Form8;
    o.Position = 0;
    o.UpdateComponent();
    EXPECT_EQ(o.Label3->text().toStdString(), "Star player");
    for (QLabel* star : o.Stars) EXPECT_FALSE(star->isHidden());
    // A name that climbs out of the players folder is refused with a message and leaves the name
    // empty.
    server::AppSettings().LeftPlayerFile = "../escape.vrk";
    o.UpdateComponent();
    EXPECT_EQ(messages.texts.back(), "This player is not valid. You should delete him");
    EXPECT_EQ(o.Label3->text().toStdString(), "");
}

TEST_F(ServerWindow, ResetKeepsTheOldTextsUntilTheStatisticsShowAgain) {
    folder.write("datas_ds.sta", "5\r\n2\r\n3\r\n1\r\n");
    StartServer(SettingsText("robot", "pw", FreePort()));
    server::TForm6& w = *server::AppForms().Form6;
    main->Statistiques1Click();
    EXPECT_EQ(w.Played->text(), "5");
    // Reset zeroes the file at once, but the shown numbers stay until the window is shown again.
    w.Button2Click();
    EXPECT_EQ(w.Played->text(), "5");
    EXPECT_EQ(folder.read("datas_ds.sta"), "0\r\n0\r\n0\r\n0\r\n");
    w.close();
    main->Statistiques1Click();
    EXPECT_EQ(w.Played->text(), "0");
}

TEST_F(ServerWindow, TheLanguageWindowListsTheServersFilesAndSwitchesEveryCaption) {
    // A client's language file in univers, which the grid leaves out, so only the server's two
    // files are listed.
    folder.write("univers/client.lng", "[Description]\r\nClient\r\nx\r\ny\r\nMORVATEL DOMINOES\r\n3.0\r\n");
    StartServer(SettingsText("robot", "pw", FreePort()));
    server::TForm7& w = *server::AppForms().Form7;
    ASSERT_EQ(w.StringGrid1->rowCount(), 2);  // the English and the French file
    EXPECT_EQ(main->ToolButton5->text().toStdString(), "Connect");
    for (int r = 0; r < 2; ++r)
        if (w.StringGrid1->item(r, 1)->text() == "mvtserver16_francais.lng") w.StringGrid1->setCurrentCell(r, 0);
    w.BitBtn3Click();
    EXPECT_EQ(server::AppSettings().LngFilePath, "mvtserver16_francais.lng");
    EXPECT_EQ(main->ToolButton5->text().toStdString(), "Connecter");
    EXPECT_EQ(main->GridUsers->horizontalHeaderItem(0)->text().toStdString(), "Surnom");
    const server::TForm8& options = *server::AppForms().Form8;
    EXPECT_EQ(options.LabelNickname->text().toStdString(), "Surnom :");
    EXPECT_EQ(options.LabelPassword->text().toStdString(), "Mot de passe :");
    EXPECT_EQ(options.LabelServerPort->text().toStdString(), "Port du serveur :");
    EXPECT_EQ(platform::ReadLines(folder.path() + "/param_ds.ini")->at(10), "mvtserver16_francais.lng");
    // The file in force cannot be deleted.
    w.FormActivate();
    EXPECT_FALSE(w.BitBtn2->isEnabled());
}

// Every window of the server (main window, options, languages, player list, composer, chat,
// game information, statistics, about box), list items included, in English, then in
// French, then in English again: no text of the other language shows.
TEST_F(ServerWindow, NoWindowShowsTheOtherLanguagesWording) {
    StartServer(SettingsText("robot", "pw", FreePort()));
    const auto french = server::ReadServerLanguage("mvtserver16_francais.lng");
    ASSERT_TRUE(french);
    // Only the entries whose French and English wordings differ, so a word shared by both cannot
    // count as foreign.
    const Wordings wordings = DifferingWordings(french->Entries);
    server::TForm7& languages = *server::AppForms().Form7;
    const auto choose = [&](const char* file) {
        for (int r = 0; r < languages.StringGrid1->rowCount(); ++r)
            if (languages.StringGrid1->item(r, 1)->text() == file) languages.StringGrid1->setCurrentCell(r, 0);
        languages.BitBtn3Click();
        ASSERT_EQ(server::AppSettings().LngFilePath, file);
        languages.FormActivate();
    };
    const auto sweep = [&](bool inFrench) {
        const std::vector<QString> shown = ShownTexts(main);
        // In French the English wordings are the foreign ones, and the reverse holds in English.
        const int seen = inFrench ? ExpectNoForeignText(shown, wordings.english, wordings.translated, "a French")
                                  : ExpectNoForeignText(shown, wordings.translated, wordings.english, "an English");
        // More than 40 texts must be checked, so a sweep that found almost nothing does not pass.
        EXPECT_GT(seen, 40);
    };
    languages.FormActivate();
    {
        SCOPED_TRACE("English at start");
        sweep(false);
    }
    choose("mvtserver16_francais.lng");
    {
        SCOPED_TRACE("French");
        sweep(true);
        EXPECT_EQ(server::AppForms().Form12->Button1->text().toStdString(), "Envoyer");
        EXPECT_EQ(main->StatusBar1->currentMessage().toStdString(), " Le serveur attend une partie...");
    }
    choose("mvtserver16_english.lng");
    SCOPED_TRACE("English again");
    sweep(false);
    EXPECT_EQ(server::AppForms().Form12->windowTitle().toStdString(), "Message");
    EXPECT_EQ(main->StatusBar1->currentMessage().toStdString(), " Click on New Game to begin...");
}

TEST_F(ServerWindow, OnlyTheMenusExitAsksTheCloseBoxEndsAtOnce) {
    StartServer(SettingsText("robot", "pw", FreePort()));
    main->show();
    {
        // The recorder answers No to the question and keeps its text.
        MessageRecorder no(platform::MsgAnswer::No);
        main->Quitter1Click();
        EXPECT_EQ(no.texts, std::vector<std::string>{"Do you really want to quit MORVATEL ?"});
        EXPECT_EQ(ended, 0);
    }
    // Closing the window ends the program without a question, so ended goes from 0 to 1.
    main->close();
    EXPECT_EQ(ended, 1);
    // Not connected, no game: nothing was sent.
    EXPECT_EQ(main->Http->Component(8).LastUrl(), "");
    EXPECT_EQ(main->Http->Component(2).LastUrl(), "");
}

// A file of the program's folder that cannot be written: the history tells it and the
// status bar keeps it through a Connect, until the file is written again.
TEST_F(ServerWindow, AWriteErrorIsToldAndStaysThroughConnect) {
    for (const std::string file : {"param_ds.ini", "datas_ds.sta"}) {
        SCOPED_TRACE(file);
        StartServer(SettingsText("robot", "pw", 4000));
        // A folder in the file's place: neither the temporary file's rename nor a plain
        // write can succeed.
        QFile::remove(QString::fromStdString(folder.path() + "/" + file));
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder.path() + "/" + file + "/x")));
        // Saved by hand so that the failure happens now.
        if (file == "param_ds.ini") main->SaveIniFile();
        else main->SaveStaFile();
        EXPECT_NE(main->Memo2->toPlainText().toStdString().find("Cannot write the file " + file), std::string::npos);
        // Connect rewrites the status, yet the write-error notice beside it stays visible.
        main->ToolButton5Click();
        EXPECT_TRUE(main->WriteErrors->isVisibleTo(main));
        EXPECT_NE(main->WriteErrors->text().toStdString().find(file), std::string::npos);
        // Once the folder is gone, the same save succeeds and the notice hides.
        ASSERT_TRUE(QDir(QString::fromStdString(folder.path() + "/" + file)).removeRecursively());
        if (file == "param_ds.ini") main->SaveIniFile();
        else main->SaveStaFile();
        EXPECT_FALSE(main->WriteErrors->isVisibleTo(main));
        server::DestroyServerWindows();
        main = nullptr;
    }
}

// At start an unreadable statistics file is written anew, and a file of the program's folder
// that cannot be written then is told, in the history and beside the status, by its name.
TEST_F(ServerWindow, AtStartAnUnreadableStatisticsFileIsWrittenAnewAndEveryFailedWriteIsTold) {
    // A statistics file whose only line is no number cannot be read.
    folder.write("datas_ds.sta", "x\r\n");
    StartServer(SettingsText("robot", "pw", 4000));
    // It is written anew with four zeros and no write error.
    EXPECT_EQ(folder.read("datas_ds.sta"), "0\r\n0\r\n0\r\n0\r\n");
    EXPECT_FALSE(main->WriteErrors->isVisibleTo(main));
    EXPECT_EQ(main->Memo2->toPlainText().toStdString().find("Cannot write"), std::string::npos);
    server::DestroyServerWindows();
    main = nullptr;

    // Folders in the temporary files' places: nothing can be written.
    folder.write("datas_ds.sta", "x\r\n");
    // A folder under each name plus .tmp takes the place of the temporary file that each save
    // writes first.
    for (const char* file : {"datas_ds.sta", "param_ds.ini"})
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder.path() + "/" + file + ".tmp/x")));
    StartServer(SettingsText("robot", "pw", 4000));
    const std::string history = main->Memo2->toPlainText().toStdString();
    for (const char* file : {"datas_ds.sta", "param_ds.ini"}) {
        EXPECT_NE(history.find(std::string("Cannot write the file ") + file), std::string::npos) << file;
        EXPECT_NE(main->WriteErrors->text().toStdString().find(file), std::string::npos) << file;
    }
    EXPECT_TRUE(main->WriteErrors->isVisibleTo(main));
    // The statistics stay equal to a value-initialised Statistics.
    EXPECT_EQ(server::AppStatistics(), Statistics{});
}

TEST_F(ServerWindow, TheTrayAndTheWindowShowTheApplicationsIcon) {
    StartServer(SettingsText("robot", "pw", 4000));
    main->Minimize();
    // Minimising shows the tray icon.
    ASSERT_TRUE(main->TrayIcon->isVisible());
    EXPECT_FALSE(main->TrayIcon->icon().isNull());
    // A 16 by 16 image can be drawn from it, so the icon has real pixels and is not only a name.
    EXPECT_FALSE(main->TrayIcon->icon().pixmap(16, 16).toImage().isNull());
    EXPECT_FALSE(main->windowIcon().isNull());
}
