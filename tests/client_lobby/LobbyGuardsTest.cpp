// What a flood of messages, a stranger's start messages, a failed listen and a host that
// never starts do to the lobby window.
#include <QTcpServer>

#include "LobbyFixture.h"
#include "client/PageCommands.h"
#include "client/VueOptions.h"
#include "client_web/RecordingBrowser.h"
#include "support/TestHttpServer.h"

namespace {

// All records come from this one loopback address, so only the port tells the senders apart: 3001
// is Bob, 3002 Cleo and 3004 Dan, the values the tests compare against "wportdestin".
const std::string Ip = "127.0.0.1";
// Bob and Dan host, Cleo is a guest.
const std::string Users = "*01:" + UserRecordText("Bob", "Se", "fr", Ip, 3001) +
                          UserRecordText("Cleo", "Cl", "fr", Ip, 3002) + UserRecordText("Dan", "Se", "fr", Ip, 3004) +
                          "*";

// A guest that has accepted Bob's invitation through its Accept button.
void AcceptBob(LobbyWindows& w) {
    // LogIn queues this list as the "01" reply, clicks connect and waits for the disconnect
    // button, so a failure here means the logged-in look never came.
    ASSERT_TRUE(w.LogIn(Users));
    // A kind-2 record from Bob's port arrives as an invitation, and Accept (Button3) has to be
    // enabled before the click below can answer it.
    ASSERT_TRUE(w.PollMessages("*05:" + MessageRecordText(2, Ip, 3001) + "*"));
    ASSERT_TRUE(w.lobby().Button3->isEnabled());
    w.lobby().Button3->click();
    // Accepting seats exactly one opponent, shown under the name "Bob-o", which the later tests
    // check to see that the seat never changes.
    ASSERT_EQ(w.lobby().OpponentCount, 1);
    ASSERT_EQ(w.lobby().Opponents[0].Name, "Bob-o");
}

// Both conditions are needed: polling must have stopped and a game guest must exist. A stopped
// poll alone or a guest socket alone does not count as leaving.
bool LeftTheLobby(LobbyWindows& w) { return w.lobby().StopPolling && w.main().GameGuest != nullptr; }

} // namespace

TEST(LobbyGuards, AFloodOfMessagesKeepsTheNewestAndStillStartsTheGame) {
    LobbyWindows w;
    AcceptBob(w);
    client::TForm14& l = w.lobby();
    // With 200 records more than the cap, the oldest 200 must be dropped. Each batch always sends
    // 200 records, so the newest-record check below expects the last batch to end at flood - 1.
    const int flood = int(client::TForm14::MaxLobbyMessages) + 200;
    for (int sent = 0; sent < flood;) {
        std::string records;
        for (int i = 0; i < 200; ++i, ++sent) records += MessageRecordText(1, Ip, 3002, "m" + std::to_string(sent));
        ASSERT_TRUE(w.PollMessages("*05:" + records + "*"));
    }
    // The list holds at most MaxLobbyMessages entries and keeps the newest, so its last entry is
    // the last record sent, "m" followed by flood - 1.
    ASSERT_EQ(l.LobbyMessages.size(), client::TForm14::MaxLobbyMessages);
    EXPECT_EQ(l.LobbyMessages.back().Data, "m" + std::to_string(flood - 1));
    // The unread count must never exceed what is kept, even though more messages came in than the
    // cap.
    EXPECT_LE(l.UnreadCount, int(l.LobbyMessages.size()));

    // The host's start is still read, answered, and its go obeyed.
    ASSERT_TRUE(w.PollMessages("*05:" + MessageRecordText(7, Ip, 3001) + "*"));
    // The kind-7 start from the accepted host is answered with exactly one kind-6 message, sent to
    // Bob's port.
    ASSERT_EQ(Sent(w, 6).size(), 1u);
    EXPECT_EQ(Sent(w, 6)[0].key("wportdestin"), "3001");
    // The go is polled by hand instead of through PollMessages. Leaving the lobby stops polling
    // and never re-arms the timer, so Poll's wait would never end.
    w.site.Queue("5", "*05:" + MessageRecordText(5, Ip, 3001) + "*");
    l.PollPhase = 0;
    l.Timer4Timer();
    ASSERT_TRUE(WaitFor([&] { return LeftTheLobby(w); }));
    EXPECT_TRUE(l.isHidden()) << "the guest's lobby does not stay over the table";
    // Closes the game sockets that leaving the lobby opened, so they do not outlive this window.
    w.main().CloseGameSockets();
}

TEST(LobbyGuards, StartsAndGoesFromAnyoneButTheGuestsOwnHostAreIgnored) {
    LobbyWindows w;
    AcceptBob(w);
    client::TForm14& l = w.lobby();
    struct Step {
        const char* what;
        int kind, port;
        std::size_t sixes;  // kind-6 answers sent so far
        bool leaves;
    };
    // The rows run in order, and each sixes value counts the kind-6 answers of all earlier rows.
    // Only the start from port 3001 adds one, and only that host's go after that start makes the
    // guest leave.
    const Step steps[] = {
        {"a go from another host", 5, 3004, 0, false},
        {"a go from its host before any start", 5, 3001, 0, false},
        {"a go from a guest", 5, 3002, 0, false},
        {"a start from a second host", 7, 3004, 0, false},
        {"a start from its host", 7, 3001, 1, false},
        {"then a go from another host", 5, 3004, 1, false},
        {"then the go of its host", 5, 3001, 1, true},
    };
    for (const Step& s : steps) {
        w.site.Queue("5", "*05:" + MessageRecordText(s.kind, Ip, s.port) + "*");
        const std::size_t polls = w.site.Count("5");
        l.PollPhase = 0;
        l.Timer4Timer();
        // The reply either re-arms the timer or, on the last row, stops polling, because leaving
        // re-arms nothing.
        ASSERT_TRUE(WaitFor([&] { return w.site.Count("5") > polls && (l.Timer4->isActive() || l.StopPolling); }))
            << s.what;
        Pump(20);
        EXPECT_EQ(Sent(w, 6).size(), s.sixes) << s.what;
        EXPECT_EQ(LeftTheLobby(w), s.leaves) << s.what;
        // Whatever the strangers send, the seated opponent stays Bob.
        EXPECT_EQ(l.Opponents[0].Name, "Bob-o") << s.what;
    }
    EXPECT_EQ(Sent(w, 6)[0].key("wportdestin"), "3001");
    w.main().CloseGameSockets();
}

TEST(LobbyGuards, AHostObeysNoStartNorGo) {
    LobbyWindows w("Anna", 1);
    client::AppSettings().PlayWithCpu = 1;
    ASSERT_TRUE(w.LogIn(Users));
    // Dan sends a start and then a go, which a guest would obey from its own host. A host must
    // answer neither.
    ASSERT_TRUE(w.PollMessages("*05:" + MessageRecordText(7, Ip, 3004) + "*"));
    ASSERT_TRUE(w.PollMessages("*05:" + MessageRecordText(5, Ip, 3004) + "*"));
    EXPECT_TRUE(Sent(w, 6).empty());
    // The one opponent is the computer seat that PlayWithCpu adds, so nobody was seated from the
    // messages.
    EXPECT_EQ(w.lobby().OpponentCount, 1) << "the computer seat only";
    EXPECT_FALSE(w.lobby().StopPolling);
    EXPECT_EQ(w.main().GameGuest, nullptr);
    EXPECT_TRUE(w.lobby().LoggedIn());
}

TEST(LobbyGuards, AcceptAndRefuseAnswerOnlyTheInvitationShown) {
    LobbyWindows w;
    ASSERT_TRUE(w.LogIn(Users));
    client::TForm14& l = w.lobby();
    // A kind-1 record carries the text "hi" and is shown as a private message.
    ASSERT_TRUE(w.PollMessages("*05:" + MessageRecordText(1, Ip, 3001, "hi") + "*"));
    // An invitation arrives while the private message is shown: it waits behind Next.
    ASSERT_TRUE(w.PollMessages("*05:" + MessageRecordText(2, Ip, 3004) + "*"));
    // The private message stays on screen while the invitation waits. The label counts one
    // message, the next button (BitBtn5) is on, and Accept is off.
    EXPECT_EQ(l.MemoReceived->toPlainText().toStdString(), "from Bob-o (Server) 01/01/2026 10:00\nhi");
    EXPECT_EQ(l.Label7->text().toStdString(), "1 Received message");
    EXPECT_TRUE(l.BitBtn5->isEnabled());
    EXPECT_FALSE(l.Button3->isEnabled());
    l.BitBtn5->click();
    EXPECT_EQ(l.MemoReceived->toPlainText().toStdString(), "Invitation from Dan-o (Server) 01/01/2026 10:00");
    EXPECT_TRUE(l.Button3->isEnabled());
    EXPECT_TRUE(l.Button4->isEnabled());

    // Back on the private message, neither button answers it, even called directly.
    l.BitBtn6->click();
    EXPECT_FALSE(l.Button3->isEnabled());
    EXPECT_FALSE(l.Button4->isEnabled());
    // Calling the click handlers directly skips the disabled buttons. Even so they must send no
    // "04" request and seat no one.
    l.Button3Click();
    l.Button4Click();
    Pump(50);
    EXPECT_TRUE(w.site.Of("04").empty());
    EXPECT_EQ(l.OpponentCount, 0);

    // On the invitation, Accept takes Dan; the reply leaves the answered invitation closed.
    l.BitBtn5->click();
    l.Button3->click();
    // The test waits for the one kind-4 acceptance to be sent and its reply to finish, since the
    // buttons close only after that reply is read.
    ASSERT_TRUE(WaitFor([&] { return Sent(w, 4).size() == 1 && !l.Http->Busy(4); }));
    EXPECT_EQ(Sent(w, 4)[0].key("wportdestin"), "3004");
    EXPECT_EQ(l.Opponents[0].Name, "Dan-o");
    Pump(20);
    EXPECT_FALSE(l.Button3->isEnabled());
    EXPECT_FALSE(l.Button4->isEnabled());
    l.BitBtn6->click();
    // Going back and calling Refuse on the private message sends no kind-3 refusal.
    l.Button4Click();
    Pump(50);
    EXPECT_TRUE(Sent(w, 3).empty());
    // Stops the error timer that the acceptance started, so it cannot fire after the test.
    w.main().TimerError->stop();
}

TEST(LobbyGuards, AFailedListenTellsTheUserLeavesTheLobbyAndReleasesTheGuest) {
    // Holds a port open, so the host's game server cannot listen on it.
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::Any, 0));
    LobbyWindows w("Anna", 1);
    client::AppSettings().PlayWithCpu = 1;
    // Points the game server at the taken port, so the listen that starts the game fails.
    client::AppSettings().ServerPort = taken.serverPort();
    ASSERT_TRUE(w.LogIn(Users));
    client::TForm14& l = w.lobby();
    // Accepting Cleo's kind-2 message from port 3002 leads to the listen, which fails and shows
    // exactly one message box.
    ASSERT_TRUE(w.PollMessages("*05:" + MessageRecordText(2, Ip, 3002) + "*"));
    l.Button3->click();
    ASSERT_EQ(w.windows.messages.texts.size(), 1u);
    EXPECT_EQ(w.windows.messages.texts[0].rfind("The game server could not listen on its port.", 0), 0u)
        << w.windows.messages.texts[0];
    ASSERT_TRUE(WaitFor([&] { return l.NoticesOnTheirWay() == 0; }));
    // No start (kind 7) goes out. Cleo gets a single kind-3 message at her port instead.
    EXPECT_TRUE(Sent(w, 7).empty());
    ASSERT_EQ(Sent(w, 3).size(), 1u) << "the guest hears the game is off";
    EXPECT_EQ(Sent(w, 3)[0].key("wportdestin"), "3002");
    // The session closes with exactly one "02" request, and the connect controls come back on.
    ASSERT_TRUE(WaitFor([&] { return w.site.Count("02") == 1 && l.ToolButton5->isEnabled(); }));
    EXPECT_FALSE(l.ToolButton6->isEnabled());
    EXPECT_FALSE(w.main().Disconnect1->isEnabled());
    EXPECT_TRUE(w.main().Connect1->isEnabled());
    // Neither polling nor the error timer is left running.
    EXPECT_FALSE(l.Timer4->isActive());
    EXPECT_FALSE(w.main().TimerError->isActive());
}

// The acceptance that seats a host's last guest starts a game it cannot listen for: the
// session ends in that record, under its box. What the same reply holds after it is of the
// ended session and is not read: the late invitation is neither kept nor shown, and the
// session leaves once.
TEST(LobbyGuards, ARecordAfterTheOneThatEndedTheSessionIsNotRead) {
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::Any, 0));
    LobbyWindows w("Anna", 1);
    client::AppSettings().PlayWithCpu = 1;
    client::AppSettings().ServerPort = taken.serverPort();
    ASSERT_TRUE(w.LogIn("*01:" + UserRecordText("Cleo", "Cl", "fr", Ip, 3002) +
                        UserRecordText("Eve", "Cl", "fr", Ip, 3005) + "*"));
    client::TForm14& l = w.lobby();
    // Inviting the first row, Cleo, sends the one "04" request awaited below.
    l.GridUsers->selectRow(0);
    l.ButtonInviteClick();
    ASSERT_TRUE(WaitFor([&] { return w.site.Count("04") == 1; }));
    // The poll ends the session, so it re-arms no polling: the box says it is read.
    w.site.Queue("5", "*05:" + MessageRecordText(4, Ip, 3002) + MessageRecordText(2, Ip, 3005, "late") + "*");
    l.PollPhase = 0;
    l.Timer4Timer();
    // The test waits on the message box rather than on the timer, because the ended session does
    // not re-arm polling.
    ASSERT_TRUE(WaitFor([&] { return !w.windows.messages.texts.empty(); }));
    ASSERT_EQ(w.windows.messages.texts.size(), 1u);
    EXPECT_EQ(w.windows.messages.texts[0].rfind("The game server could not listen on its port.", 0), 0u)
        << w.windows.messages.texts[0];
    ASSERT_EQ(l.LobbyMessages.size(), 1u) << "only the acceptance was read";
    EXPECT_EQ(l.LobbyMessages[0].Kind, 4);
    ASSERT_TRUE(WaitFor([&] { return w.site.Count("02") == 1 && l.ToolButton5->isEnabled(); }));
    // Another 200 ms of events still shows a single "02", so the session left only once.
    Pump(200);
    EXPECT_EQ(w.site.Count("02"), 1u);
}

TEST(LobbyGuards, AGuestWhoseHostCallsItOffIsFreeAgain) {
    LobbyWindows w;
    AcceptBob(w);
    client::TForm14& l = w.lobby();
    // Accepting Bob has started the main window's error timer.
    ASSERT_TRUE(w.main().TimerError->isActive());
    // A kind 3 from the guest's own host releases it: no opponent, an empty list and a stopped
    // error timer.
    ASSERT_TRUE(w.PollMessages("*05:" + MessageRecordText(3, Ip, 3001) + "*"));
    EXPECT_EQ(l.OpponentCount, 0);
    EXPECT_EQ(l.ListBox2->count(), 0);
    EXPECT_FALSE(w.main().TimerError->isActive());
    // A refusal from anyone else changes nothing.
    AcceptBob(w);
    // A kind 3 from Dan's port leaves Bob seated and the timer running.
    ASSERT_TRUE(w.PollMessages("*05:" + MessageRecordText(3, Ip, 3004) + "*"));
    EXPECT_EQ(l.OpponentCount, 1);
    EXPECT_TRUE(w.main().TimerError->isActive());
    w.main().TimerError->stop();
}

TEST(LobbyGuards, AGuestWhoseHostNeverStartsGivesUpWithTheConnectionTimeOut) {
    struct Case {
        const char* what;
        std::vector<int> fromHost;  // the kinds its host sends after the acceptance
    };
    const Case cases[] = {{"no start ever comes", {}},
                          {"a start but no go", {7}},
                          {"the host never listens", {7, 5}}};
    for (const Case& c : cases) {
        // Each case builds a fresh window, so no acceptance carries over from the previous case.
        LobbyWindows w;
        AcceptBob(w);
        client::TForm1& main = w.main();
        for (int kind : c.fromHost) {
            w.site.Queue("5", "*05:" + MessageRecordText(kind, Ip, 3001) + "*");
            const std::size_t polls = w.site.Count("5");
            w.lobby().PollPhase = 0;
            w.lobby().Timer4Timer();
            // The test waits only for the poll to be answered, not for a re-arm, because after a
            // go the window may have left the lobby.
            ASSERT_TRUE(WaitFor([&] { return w.site.Count("5") > polls; })) << c.what;
            Pump(20);
        }
        ASSERT_TRUE(main.TimerError->isActive()) << c.what;
        // The connection time-out is one minute, 60000 ms.
        EXPECT_EQ(main.TimerError->interval(), 60000);
        // The status bar stays empty until the host's start arrives, and shows the waiting text
        // from then on.
        EXPECT_EQ(main.StatusBar1->currentMessage().toStdString(),
                  c.fromHost.empty() ? "" : " Waiting for connection...")
            << c.what;
        // The minute, driven: the time-out fires at once.
        main.TimerError->setInterval(1);
        ASSERT_TRUE(WaitFor([&] { return !w.windows.messages.texts.empty(); })) << c.what;
        EXPECT_EQ(w.windows.messages.texts.back(),
                  "Impossible to establish the connection with at least one of your opponents.")
            << c.what;
        // After it fires, the error timer is stopped and the lobby's connect button returns.
        EXPECT_FALSE(main.TimerError->isActive());
        ASSERT_TRUE(WaitFor([&] { return w.lobby().ToolButton5->isEnabled(); })) << c.what;
        main.CloseGameSockets();
    }
}

TEST(LobbyGuards, APollWhoseReplyTricklesFailsAtItsDeadlineAndTheButtonsFollow) {
    // A message list that would take half a minute: one byte every 100 ms.
    const std::string body = "*05:" + std::string(296, ' ');
    // Each request gets the headers as one piece and then the body one byte per piece, with
    // PauseMs between pieces.
    TestHttpServer trickle([&](const std::string&) {
        TestHttpServer::Response r;
        r.Pieces.push_back("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                           std::to_string(body.size()) + "\r\n\r\n");
        for (char c : body) r.Pieces.push_back(std::string(1, c));
        r.PauseMs = 100;
        return r;
    });
    LobbyWindows w;
    ASSERT_TRUE(w.LogIn(Users));
    client::TForm14& l = w.lobby();
    platform::HttpComponent& poll = l.Http->Component(5);
    // The poll sender starts with the lobby's own deadline, which is shorter than the component's
    // default.
    EXPECT_EQ(poll.Deadline(), lobby::Senders::DeadlineMs);
    EXPECT_LT(lobby::Senders::DeadlineMs, platform::HttpComponent::DefaultDeadlineMs);
    // A 400 ms deadline fails well inside the 10 s wait. It is restored right after the wait,
    // before any assertion can return early.
    poll.SetDeadline(400);  // the deadline, driven
    // Only the polls after login go to the trickling server; the login itself used the scripted
    // site.
    w.main().WebBaseUrl = trickle.Url() + "all/";
    l.PollPhase = 0;
    l.Timer4Timer();
    const bool failed = WaitFor([&] { return !w.windows.messages.texts.empty(); }, 10000);
    poll.SetDeadline(lobby::Senders::DeadlineMs);
    ASSERT_TRUE(failed);
    EXPECT_EQ(w.windows.messages.texts[0], "Impossible to connect the server");
    // The cell at (1, 0) reports the lost connection once the poll has failed.
    EXPECT_EQ(l.Cell(1, 0), "Not connected");
    EXPECT_FALSE(l.Timer4->isActive());
    EXPECT_TRUE(l.ToolButton5->isEnabled());
    EXPECT_FALSE(l.ToolButton6->isEnabled()) << "nothing is left to disconnect";
    EXPECT_FALSE(w.main().Disconnect1->isEnabled());
    EXPECT_TRUE(w.main().Connect1->isEnabled());
    trickle.Stop();
}

TEST(LobbyGuards, APageThatLogsInWhileInTheLobbyChangesTheAccountButNotTheSession) {
    LobbyWindows w;
    // The banner sends one "00" check, and the wait lets it finish before login so the counts
    // below start at one.
    w.main().PUBProgressChange("MORVATEL 3.0.3");  // the banner: web items on, one check
    ASSERT_TRUE(WaitFor([&] { return w.site.Count("00") == 1 && !w.lobby().Http->Busy(0); }));
    ASSERT_TRUE(w.LogIn(Users));
    client::TForm14& l = w.lobby();
    RecordingBrowser browser;
    bool armed = true;
    // The title command changes the surname at once, even inside a session.
    client::RunTitleCommand("Logging Zoe&secret", armed, browser);
    EXPECT_EQ(client::AppSettings().Surname, "Zoe");
    Pump(50);
    // No new "00" check is sent and the browser is not opened while the session is on.
    EXPECT_EQ(w.site.Count("00"), 1u) << "no check while logged in";
    EXPECT_TRUE(browser.visited.empty());
    // Polling goes on, and the window still shows the session.
    ASSERT_TRUE(w.PollMessages("*05:*"));
    ASSERT_TRUE(w.PollUsers("*03:*"));
    EXPECT_TRUE(l.LoggedIn());
    EXPECT_TRUE(l.Timer4->isActive());

    // Out of the lobby, the same title checks the account.
    l.ToolButton6->click();
    ASSERT_TRUE(WaitFor([&] { return l.ToolButton5->isEnabled(); }));
    // armed is passed by reference, so it is set again before the second run.
    armed = true;
    client::RunTitleCommand("Logging Zoe&secret", armed, browser);
    // Outside the lobby the same title sends a second check, carrying the new surname, and opens
    // one page.
    ASSERT_TRUE(WaitFor([&] { return w.site.Count("00") == 2; }));
    EXPECT_EQ(w.site.Of("00").back().key("wsurnom"), "Zoe");
    EXPECT_EQ(browser.visited.size(), 1u);
}

TEST(LobbyGuards, ARefusedCheckBehindConnectShowsItsReason) {
    const std::string id = "Please enter your Morvatel nickname and password or if you don't get ones, join Morvatel "
                           "Community.";
    struct Case {
        const char* reply;
        int doNotAsk;
        std::string message;
        bool options;  // the options window opens on its network page
    };
    // Only the "rj:id" reply opens the options window, whatever DoNotAskParameters holds. A reply
    // that cannot be read gives the could-not-connect message.
    const Case cases[] = {
        {"*rj:id**", 1, id, true},
        {"*rj:id**", 0, id, true},
        {"*rj:tm", 1, "This competition is not opened now.", false},
        {"*rj:ar", 0, "Wait one minute before reconnecting.", false},
        {"no list", 1, "Impossible to connect the server", false},
    };
    for (const Case& c : cases) {
        LobbyWindows w;
        client::AppSettings().DoNotAskParameters = c.doNotAsk;
        w.site.Queue("00", c.reply);
        w.lobby().ToolButton5->click();
        ASSERT_TRUE(WaitFor([&] { return !w.windows.messages.texts.empty(); })) << c.reply;
        EXPECT_EQ(w.windows.messages.texts, std::vector<std::string>{c.message}) << c.reply;
        EXPECT_EQ(client::AppForms().Form8->isVisible(), c.options) << c.reply;
        EXPECT_TRUE(w.lobby().ToolButton5->isEnabled()) << c.reply;
        EXPECT_FALSE(w.lobby().ToolButton6->isEnabled()) << c.reply;
        // No login ("01") request follows a refused check.
        EXPECT_EQ(w.site.Count("01"), 0u) << c.reply;
        // Hides the options window, so the next case's visibility check starts from hidden.
        client::AppForms().Form8->hide();
    }
}
