// The robot's lobby through the real window against a scripted site that holds, fails or
// refuses requests, answers a page, or changes its competitions: an account check that comes
// during a session or a game, a leave the site does not take, a Disconnect or a close while a
// guest is awaited, a refused result, the options shown when the check comes, a port nobody
// can listen on, and the status texts in French.
#include <QTimer>

#include "ScriptedLobby.h"
#include "platform/Latin1.h"

namespace {

class RobotLobby : public ScriptedLobby {
protected:
    void Start(int gamePort, const std::string& language = "") {
        std::string settings = SettingsText("robot", "pw", gamePort);
        if (!language.empty()) {
            const std::string english = "mvtserver16_english.lng";
            settings.replace(settings.find(english), english.size(), language);
        }
        StartServer(settings, site.Url());
        main->RetryDelayMs = 300;
    }

    // Invited by ann: the robot listens on its game port for her.
    bool Listening() {
        nextMessages = "*05:[2;stamp;127.0.0.1;3000;x;]*";
        return WaitFor([&] { return main->WSocketServer1->IsListening(); });
    }

    // Invited and joined: a game runs.
    std::unique_ptr<RawGuest> InGame() {
        const int leaves = site.Count("req=02");
        if (!Listening()) return nullptr;
        auto guest = std::make_unique<RawGuest>();
        if (!guest->connectTo(port)) return nullptr;
        guest->sendLine("8:&");
        if (!WaitFor([&] { return main->CurrentGame != nullptr; })) return nullptr;
        // The robot left the lobby for the game: once the site has taken that leave, Connect is
        // offered (it asks whether to stop the game). Waited for, so that no test reads the
        // controls while the leave's reply is still on its way.
        if (!WaitFor([&] { return site.Count("req=02") > leaves && main->Connect1->isEnabled(); })) return nullptr;
        return guest;
    }

    std::string history() const { return platform::S(main->Memo2->toPlainText()); }
    std::string status() const { return platform::S(main->StatusBar1->currentMessage()); }
    int noticesOf(const std::string& part) const {
        int n = 0;
        for (const std::string& url : notices) n += url.find(part) != std::string::npos;
        return n;
    }
};

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

} // namespace

// A check that comes back while the robot is in the lobby or hosts a game (a retry of a
// failed start-up check, or one sent as an option changed) asks nothing, keeps the
// competition and the polling, and starts no log-in: it only says whether the account is
// accepted.
TEST_F(RobotLobby, ACheckAnsweredDuringASessionOrAGameOnlySaysWhetherTheAccountIsAccepted) {
    for (const bool game : {false, true}) {
        SCOPED_TRACE(game ? "during a game" : "in the lobby");
        if (main) server::DestroyServerWindows();
        main = nullptr;
        Competitions = "[Free Play;0]";
        hold.clear();
        Start(port);
        ASSERT_TRUE(InLobbyAndPolling());
        std::unique_ptr<RawGuest> guest;
        if (game) ASSERT_TRUE((guest = InGame()));
        const net::JeuNet* running = main->CurrentGame.get();
        const int logins = site.Count("req=01");
        Competitions = "[Other Cup;2]";
        hold = {"req=00"};
        const bool connectOffered = main->Connect1->isEnabled();  // in a game it asks to stop it
        main->Timer2Timer();
        ASSERT_TRUE(WaitFor([&] { return site.HeldCount("req=00") > 0; }));
        EXPECT_EQ(main->Connect1->isEnabled(), connectOffered) << "the session's controls stay";
        hold.clear();
        ASSERT_TRUE(site.Answer("req=00", ScriptedSite::Reply("*00:" + Competitions + "*")));
        ASSERT_TRUE(WaitFor([&] { return !main->Timer2->isActive(); }));
        Pump(300);
        EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
        EXPECT_EQ(main->ComboBox1->currentText().toStdString(), "Free Play (C)");
        EXPECT_EQ(site.Count("req=01"), logins) << "no new log-in";
        EXPECT_TRUE(main->AccountAccepted);
        if (game) {
            EXPECT_EQ(main->CurrentGame.get(), running);
            EXPECT_FALSE(main->CurrentGame->GameOver);
        } else {
            EXPECT_TRUE(InLobbyAndPolling());
            EXPECT_TRUE(main->ToolButton6->isEnabled());
        }
    }
}

// Disconnect while the site fails: the leave fails, and the robot shows the not-connected
// look with Connect (button, menu, tray) offered; once the site is back, Connect works.
TEST_F(RobotLobby, AFailedLeaveOutsideAGameOffersConnectAgain) {
    Start(port);
    ASSERT_TRUE(InLobbyAndPolling());
    down = true;
    main->Disconnect1Click();
    ASSERT_TRUE(WaitFor([&] { return main->ToolButton5->isEnabled(); })) << status();
    EXPECT_TRUE(main->Connect1->isEnabled());
    EXPECT_TRUE(main->Actions1->isEnabled());
    EXPECT_FALSE(main->Disconnect1->isEnabled());
    EXPECT_FALSE(main->ToolButton6->isEnabled());
    EXPECT_TRUE(server::AppForms().Form8->GroupBoxNetwork->isEnabled());
    EXPECT_TRUE(has(status(), "(Request 2: HTTP 503)")) << status();
    Pump(1000);
    EXPECT_EQ(site.Count("req=01"), 1) << "Disconnect stands: no log-in of its own";
    down = false;
    main->Connect1->trigger();
    EXPECT_TRUE(InLobbyAndPolling());
}

// Disconnect, or closing, while the robot waits for its invited guest: the game port closes
// at once and the guest is told the game is off (a refusal); a guest that comes later finds
// no port and no game starts.
TEST_F(RobotLobby, DisconnectOrClosingWhileTheGuestIsAwaitedClosesThePortAndTellsTheGuest) {
    for (const bool closing : {false, true}) {
        SCOPED_TRACE(closing ? "closing" : "Disconnect");
        if (main) server::DestroyServerWindows();
        main = nullptr;
        notices.clear();
        nextMessages.clear();
        hold.clear();
        Start(port);
        ASSERT_TRUE(InLobbyAndPolling());
        ASSERT_TRUE(Listening());
        ASSERT_EQ(noticesOf("wtype=7"), 1);
        bool joined = false;
        if (closing) {
            // The leave is held: the close waits for it, and the guest tries to join then.
            hold = {"req=02"};
            QTimer::singleShot(200, [&] {
                RawGuest late;
                if (late.connectTo(port)) {
                    late.sendLine("8:&");
                    Pump(200);
                }
                joined = main->CurrentGame != nullptr;
            });
            main->close();
            EXPECT_EQ(ended, 1);
        } else {
            main->ToolButton6Click();
        }
        EXPECT_FALSE(main->WSocketServer1->IsListening());
        EXPECT_FALSE(main->TimerError->isActive());
        EXPECT_EQ(noticesOf("wtype=3&widsource=127.0.0.1&wportsource=" + std::to_string(port) +
                            "&widdestin=127.0.0.1&wportdestin=3000"), 1);
        EXPECT_FALSE(has(status(), "Waiting for connection")) << status();
        EXPECT_FALSE(main->titreJeu->isVisible() && !main->titreJeu->text().isEmpty());
        if (!closing) {
            RawGuest late;
            EXPECT_FALSE(late.connectTo(port));
            Pump(500);
        }
        EXPECT_FALSE(joined);
        EXPECT_EQ(main->CurrentGame, nullptr);
    }
}

// A page (a proxy's, a maintenance page) in place of the check's reply is a failed check,
// tried again: no "(None competition)" is logged into, and once the site answers the robot
// logs into its competition.
TEST_F(RobotLobby, APageInPlaceOfTheChecksReplyIsAFailedCheckTriedAgain) {
    page = true;
    Start(port);
    ASSERT_TRUE(WaitFor([&] { return site.Count("req=00") >= 2; }, 10000)) << status();
    EXPECT_EQ(site.Count("req=01"), 0);
    EXPECT_TRUE(has(history(), "The web site does not answer (Request 0: not a lobby reply); trying again in"))
        << history();
    page = false;
    ASSERT_TRUE(InLobbyAndPolling());
    EXPECT_EQ(main->ComboBox1->currentText().toStdString(), "Free Play (C)");
    for (const std::string& r : site.Requests)
        if (has(r, "req=01")) EXPECT_TRUE(has(r, "wnomcomp=Free%20Play&")) << r;
}

// A result the site refuses is told in the history, as a failed report is.
TEST_F(RobotLobby, ARefusedResultReportIsToldInTheHistory) {
    resultReply = "*rj:cp";
    Start(port);
    ASSERT_TRUE(InLobbyAndPolling());
    auto guest = InGame();
    ASSERT_TRUE(guest);
    guest.reset();  // the guest leaves: the game is reported abandoned
    ASSERT_TRUE(WaitFor([&] { return site.Count("req=08") == 1; }));
    EXPECT_TRUE(WaitFor([&] { return has(history(), "The web site refused the result report (cp)"); })) << history();
}

// The accepted check comes while the owner has the options open: the robot says what it
// waits for, and logs in when the window closes (changed or not).
TEST_F(RobotLobby, ACheckAcceptedWhileTheOptionsAreShownLogsInWhenTheyClose) {
    hold = {"req=00"};
    Start(port);
    ASSERT_TRUE(WaitFor([&] { return site.HeldCount("req=00") > 0; }));
    main->Options1Click();
    server::TForm8* options = server::AppForms().Form8;
    ASSERT_TRUE(options->isVisible());
    hold.clear();
    ASSERT_TRUE(site.Answer("req=00", ScriptedSite::Reply("*00:" + Competitions + "*")));
    ASSERT_TRUE(WaitFor([&] { return main->LoginChecked; }));
    EXPECT_TRUE(has(status(), "The robot connects when the options window closes.")) << status();
    Pump(500);
    EXPECT_EQ(site.Count("req=01"), 0);
    options->close();
    EXPECT_TRUE(InLobbyAndPolling());
    EXPECT_EQ(site.Count("req=01"), 1);
}

// Port 0 is refused before the log-in, with the port to choose; the site is not asked.
TEST_F(RobotLobby, GamePortZeroIsRefusedBeforeTheLogIn) {
    Start(0);
    ASSERT_TRUE(WaitFor([&] { return main->LoginChecked; }));
    Pump(1000);
    EXPECT_EQ(site.Count("req=01"), 0);
    EXPECT_TRUE(has(status(), "Cannot listen on port 0")) << status();
    EXPECT_TRUE(has(status(), "1024 or more")) << status();
    EXPECT_TRUE(main->ToolButton5->isEnabled());
    EXPECT_FALSE(main->ToolButton6->isEnabled());
}

// The bracketed part of the status texts follows the language too.
TEST_F(RobotLobby, TheRequestNamedInAFailureIsInTheServersLanguage) {
    Start(port, "mvtserver16_francais.lng");
    ASSERT_TRUE(InLobbyAndPolling());
    down = true;
    ASSERT_TRUE(WaitFor([&] { return has(history(), "Le site web ne r\xE9pond pas"); }, 10000)) << history();
    EXPECT_TRUE(has(history(), "(Requ\xEAte ")) << history();
    EXPECT_FALSE(has(history(), "Request")) << history();
}

// Eve, listed at ann's address with a port of her own, sends records under ann's port (the
// site puts the sender's own nickname in field 5): the robot takes no invitation of hers for
// ann's, and answers no acknowledgement of hers for its guest ann.
TEST_F(RobotLobby, ARecordSignedByAnotherListedPlayerDoesNothing) {
    listed = Users + "[eve;eve;FR;Cl;fr;now;127.0.0.1;3001]";
    Start(port);
    main->Timer4->setInterval(100);  // quicker polls: the steps below wait for two each
    ASSERT_TRUE(InLobbyAndPolling());
    ASSERT_EQ(main->LobbyUsers.size(), 2u);
    const auto twoPolls = [&] {
        const int polls = site.Count("req=5&");
        return WaitFor([&] { return site.Count("req=5&") >= polls + 2; });
    };
    nextMessages = "*05:[2;stamp;127.0.0.1;3000;eve;]*";
    ASSERT_TRUE(twoPolls());
    EXPECT_FALSE(main->WSocketServer1->IsListening());
    EXPECT_EQ(main->OpponentCount, 1) << "only the computer seat";
    EXPECT_TRUE(notices.empty());

    // Ann's own invitation opens the game; eve's acknowledgement under ann's port is not
    // answered, ann's own is.
    nextMessages = "*05:[2;stamp;127.0.0.1;3000;ann;]*";
    ASSERT_TRUE(WaitFor([&] { return main->WSocketServer1->IsListening(); }));
    EXPECT_EQ(main->Opponents[1].Name, "ann");
    nextMessages = "*05:[6;stamp;127.0.0.1;3000;eve;]*";
    ASSERT_TRUE(twoPolls());
    EXPECT_EQ(noticesOf("wtype=5&"), 0);
    nextMessages = "*05:[6;stamp;127.0.0.1;3000;ann;]*";
    ASSERT_TRUE(twoPolls());
    EXPECT_EQ(noticesOf("wtype=5&"), 1);
}
