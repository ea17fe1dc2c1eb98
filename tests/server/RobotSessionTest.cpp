// The robot's lobby session at its edges: a game port that cannot be listened on, a site
// that ends the session, a second invitation of a seated player, the owner typing in the
// options while a check is refused, and the close while replies are still on their way.
#include <QTimer>
#include <unistd.h>

#include "ScriptedLobby.h"
#include "platform/Latin1.h"

namespace {

class RobotSession : public ScriptedLobby {
protected:
    void Start(int gamePort, int playWithCpu = 1, const std::string& language = "") {
        std::string settings = SettingsText("robot", "pw", gamePort, playWithCpu);
        if (!language.empty()) {
            const std::string english = "mvtserver16_english.lng";
            settings.replace(settings.find(english), english.size(), language);
        }
        StartServer(settings, site.Url());
        main->RetryDelayMs = 300;
    }

    // The index in the site's log of the first request from `from` on holding `part`, or -1.
    int indexOf(const std::string& part, std::size_t from = 0) const {
        for (std::size_t i = from; i < site.Requests.size(); ++i)
            if (site.Requests[i].find(part) != std::string::npos) return static_cast<int>(i);
        return -1;
    }

    std::string history() const { return platform::S(main->Memo2->toPlainText()); }
};

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

} // namespace

// A port the robot cannot listen on announces no game, says why in words that fit the
// error, and takes the robot back to the lobby once the poll's handler has returned: no poll
// of the old session goes out before the new log-in is answered, so an invitation in that
// gap (every poll brings one here) is never answered with an acceptance.
TEST_F(RobotSession, AGamePortThatCannotBeListenedOnIsToldByItsErrorAndNoPollRunsBeforeTheLogIn) {
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::Any, 0));
    struct Case {
        const char* name;
        int port;
        const char* hint;
    };
    // (Port 0 is refused before the log-in: RobotLobby.GamePortZeroIsRefusedBeforeTheLogIn.)
    std::vector<Case> cases{{"in use", taken.serverPort(), "a port that no other program uses"}};
    // A privileged port refuses a normal user only.
    if (::geteuid() != 0) cases.push_back({"privileged", 110, "1024 or more"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (main) server::DestroyServerWindows();
        main = nullptr;
        down = false;
        hold.clear();
        Start(c.port);
        ASSERT_TRUE(InLobbyAndPolling());
        const int loginsBefore = site.Count("req=01");
        // The log-in after the failure is held: the gap lasts as long as the test wants.
        hold = {"req=01"};
        nextMessages = "*05:[2;stamp;127.0.0.1;3000;x;]*";
        keepMessages = true;
        ASSERT_TRUE(WaitFor([&] { return site.HeldCount("req=01") > 0; }));
        const std::size_t failedAt = site.Requests.size();
        Pump(2500);  // more than two polling periods
        EXPECT_FALSE(main->WSocketServer1->IsListening());
        EXPECT_TRUE(notices.empty()) << "no game announced";
        EXPECT_EQ(site.Count("req=01"), loginsBefore + 1);
        EXPECT_EQ(indexOf("req=5&", failedAt), -1) << "a poll before the log-in was answered";
        EXPECT_EQ(site.Count("wtype=4"), 0) << "an acceptance nobody waits for";
        const std::string status = main->StatusBar1->currentMessage().toStdString();
        EXPECT_TRUE(has(status, "Cannot listen on port " + std::to_string(c.port))) << status;
        EXPECT_TRUE(has(status, c.hint)) << status;
        EXPECT_TRUE(has(history(), "Cannot listen on port " + std::to_string(c.port))) << history();
        // Once the log-in is answered the robot is back and polling.
        keepMessages = false;
        nextMessages.clear();
        hold.clear();
        ASSERT_TRUE(site.Answer("req=01", ScriptedSite::Reply("*01:" + Users + "*")));
        EXPECT_TRUE(InLobbyAndPolling());
    }
}

// A site that has forgotten the robot ("*rj:ar" to a poll, as a restarted site answers) ends
// the session: the robot stops polling and logs in again on its retry schedule.
TEST_F(RobotSession, APollRefusedWithArEndsTheSessionAndTheRobotLogsInAgain) {
    for (const char* poll : {"req=5&", "req=03"}) {
        SCOPED_TRACE(poll);
        if (main) server::DestroyServerWindows();
        main = nullptr;
        Start(port);
        ASSERT_TRUE(InLobbyAndPolling());
        const int logins = site.Count("req=01");
        if (std::string(poll) == "req=5&") {
            nextMessages = "*rj:ar";
        } else {
            hold = {"req=03"};
            ASSERT_TRUE(WaitFor([&] { return site.HeldCount("req=03") > 0; }));
            hold.clear();
            ASSERT_TRUE(site.Answer("req=03", ScriptedSite::Reply("*rj:ar")));
        }
        ASSERT_TRUE(WaitFor([&] { return site.Count("req=01") > logins; }, 10000))
            << "no log-in after the refusal; polls: " << site.Count("req=5&");
        EXPECT_TRUE(InLobbyAndPolling());
        EXPECT_TRUE(has(history(), "The web site refused the log-in (ar); trying again in")) << history();
    }
}

// In the two-human mode one player takes one seat, however often it invites.
TEST_F(RobotSession, APlayerInvitingTwiceTakesOneSeat) {
    StartServer(SettingsText("robot", "pw", port, 0));
    ConnectedWithOneUser("127.0.0.1", 3000);
    main->NMHTTP3Success("*03:[ann;ann;FR;Cl;fr;now;127.0.0.1;3000][bob;bob;DE;Cl;fr;now;127.0.0.1;3001]*");
    main->Timer4->stop();
    EXPECT_EQ(main->OpponentCount, 0);
    for (int i = 0; i < 2; ++i) {
        main->NMHTTP5Success("*05:[2;stamp;127.0.0.1;3000;x;]*");
        main->Timer4->stop();
    }
    EXPECT_EQ(main->OpponentCount, 1);
    EXPECT_FALSE(main->WSocketServer1->IsListening());
    EXPECT_EQ(main->ListBox2->count(), 1);
    // The other player takes the second seat, and the game opens.
    main->NMHTTP5Success("*05:[2;stamp;127.0.0.1;3001;x;]*");
    main->Timer4->stop();
    EXPECT_EQ(main->OpponentCount, 2);
    EXPECT_TRUE(main->WSocketServer1->IsListening());
    EXPECT_EQ(main->Opponents[0].Port, 3000);
    EXPECT_EQ(main->Opponents[1].Port, 3001);
}

// A refused account check leaves the options window its owner is typing in as it is.
TEST_F(RobotSession, ARefusedCheckLeavesTheShownOptionsAlone) {
    StartServer(SettingsText("robot", "pw", port));
    main->Timer2->stop();
    server::TForm8* options = server::AppForms().Form8;
    main->Options1Click();
    ASSERT_TRUE(options->isVisible());
    options->Edit114->setText("typing");
    options->Edit111->setText("half a pass");
    options->PageControl1->setCurrentIndex(3);
    main->NMHTTP0Success("*rj:id**");
    EXPECT_TRUE(options->isVisible());
    EXPECT_EQ(options->Edit114->text(), "typing");
    EXPECT_EQ(options->Edit111->text(), "half a pass");
    EXPECT_EQ(options->PageControl1->currentIndex(), 3);
    // Not showing, it opens on its first page with the account.
    options->hide();
    main->NMHTTP0Success("*rj:id**");
    EXPECT_TRUE(options->isVisible());
    EXPECT_EQ(options->Edit114->text(), "robot");
}

// Closing while in the lobby: the session ends before the waits for the last requests, so a
// poll's reply that comes during them starts no poll after the leave, and a log-in that is
// on its way is followed by a leave.
TEST_F(RobotSession, ClosingEndsTheSessionBeforeTheLastRequestsGoOut) {
    Start(port);
    ASSERT_TRUE(InLobbyAndPolling());
    // A poll on its way when the window closes, and a leave the site answers late.
    hold = {"req=5&", "req=02"};
    ASSERT_TRUE(WaitFor([&] { return site.HeldCount("req=5&") > 0; }));
    main->ShutdownWaitMs = 2500;
    QTimer::singleShot(200, [&] { site.Answer("req=5&", ScriptedSite::Reply("*05:*")); });
    main->close();
    EXPECT_EQ(ended, 1);
    const int leave = indexOf("req=02");
    ASSERT_GE(leave, 0);
    for (std::size_t i = leave + 1; i < site.Requests.size(); ++i)
        ADD_FAILURE() << "after the leave: " << site.Requests[i];
    hold.clear();

    // A log-in on its way when the window closes: its reply comes during the close, and the
    // robot leaves the lobby it has entered.
    server::DestroyServerWindows();
    main = nullptr;
    site.Requests.clear();
    Start(port);
    ASSERT_TRUE(InLobbyAndPolling());
    hold = {"req=01"};
    const std::size_t reconnect = site.Requests.size();
    main->ToolButton5Click();
    ASSERT_TRUE(WaitFor([&] { return site.HeldCount("req=01") > 0; }));
    ASSERT_FALSE(main->ToolButton6->isEnabled());
    QTimer::singleShot(200, [&] { site.Answer("req=01", ScriptedSite::Reply("*01:" + Users + "*")); });
    main->close();
    EXPECT_EQ(ended, 2);
    const int login = indexOf("req=01", reconnect);
    ASSERT_GE(login, 0);
    EXPECT_GT(indexOf("req=02", login), login) << "no leave after the log-in";
    EXPECT_EQ(indexOf("req=5&", login), -1);
}

// The robot's own status texts and the options' "Players" page follow the server's language.
TEST_F(RobotSession, TheStatusTextsAndThePlayersPageAreInTheServersLanguage) {
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::Any, 0));
    Start(taken.serverPort(), 1, "mvtserver16_francais.lng");
    ASSERT_TRUE(InLobbyAndPolling());
    nextMessages = "*05:[2;stamp;127.0.0.1;3000;x;]*";
    ASSERT_TRUE(WaitFor([&] { return has(history(), "Impossible d'"); })) << history();
    EXPECT_TRUE(has(history(), "Impossible d'\xE9" "couter sur le port " + std::to_string(taken.serverPort()))) << history();
    EXPECT_TRUE(has(history(), "qu'aucun autre programme n'utilise")) << history();
    // The site goes down: told in French, with the retry.
    down = true;
    ASSERT_TRUE(WaitFor([&] { return has(history(), "Le site web ne r\xE9pond pas"); }, 10000)) << history();
    EXPECT_TRUE(has(platform::S(main->StatusBar1->currentMessage()), "nouvel essai dans"))
        << main->StatusBar1->currentMessage().toStdString();
    // A file that cannot be written.
    main->WriteResult(server::IniFileName, false);
    EXPECT_TRUE(has(platform::S(main->WriteErrors->text()), "Impossible d'\xE9" "crire le fichier"))
        << main->WriteErrors->text().toStdString();

    server::TForm8* options = server::AppForms().Form8;
    EXPECT_EQ(options->GroupBoxGame->title().toStdString(), "Options de jeu");
    EXPECT_EQ(options->LabelPosition->text().toStdString(), "Position");
    EXPECT_EQ(options->LabelPosition->buddy(), options->ListBox1);
    EXPECT_TRUE(options->GroupBoxGame->isAncestorOf(options->ListBox1));
}
