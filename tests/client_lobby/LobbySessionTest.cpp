// Where a lobby session ends: late replies after Disconnect, a log in answered with a page,
// and the close of the window.
#include "LobbyFixture.h"
#include "client/LobbySenders.h"
#include "client/LoginCheck.h"
#include "client/VueOptions.h"

namespace {

const std::string Ip = "127.0.0.1";
const std::string Users = "*01:" + UserRecordText("Bob", "Se", "fr", Ip, 3001) +
                          UserRecordText("Dan", "Se", "fr", Ip, 3004) + "*";

// Every control a session enables, off.
void ExpectLoggedOutLook(LobbyWindows& w, const std::string& what) {
    client::TForm14& l = w.lobby();
    for (QWidget* c : std::initializer_list<QWidget*>{l.GridUsers, l.ButtonInvite, l.ButtonSend, l.Button3, l.Button4,
                                                      l.ButtonAnswer, l.GroupBox1, l.ToolButton6})
        EXPECT_FALSE(c->isEnabled()) << what << ": " << c->objectName().toStdString();
    EXPECT_EQ(l.Cell(1, 0), "Not connected") << what;
    EXPECT_TRUE(l.MemoReceived->toPlainText().isEmpty()) << what;
    EXPECT_FALSE(l.Timer4->isActive()) << what;
    EXPECT_TRUE(l.ToolButton5->isEnabled()) << what;
    EXPECT_TRUE(w.main().Connect1->isEnabled()) << what;
    EXPECT_FALSE(w.main().Disconnect1->isEnabled()) << what;
}

} // namespace

// A user list (03) and a message list (5) held by a slow site until after Disconnect: when
// they come, the logged-out window stays as it is and polls no more.
TEST(LobbySession, ALateUserListAndALateInvitationAfterDisconnectChangeNothing) {
    LobbyWindows w;
    ASSERT_TRUE(w.LogIn(Users));
    client::TForm14& l = w.lobby();
    w.site.HoldCodes({"03", "5"});
    w.site.Queue("03", "*03:" + UserRecordText("Bob", "Se", "fr", Ip, 3001) + "*");
    w.site.Queue("5", "*05:" + MessageRecordText(2, Ip, 3001) + "*");
    l.PollPhase = 1;
    l.Timer4Timer();
    l.PollPhase = 0;
    l.Timer4Timer();
    ASSERT_TRUE(WaitFor([&] { return w.site.Held() == 2; }));

    l.ToolButton6->click();
    ASSERT_TRUE(WaitFor([&] { return w.site.Count("02") == 1 && !l.Http->Busy(2); }));
    const std::size_t sent = w.site.Requests().size();
    w.site.Release();
    Pump(300);
    ExpectLoggedOutLook(w, "after the late replies");
    EXPECT_TRUE(l.LobbyMessages.empty()) << "the late invitation is not kept";
    EXPECT_EQ(w.site.Requests().size(), sent) << "no poll after the session";
}

// A log in answered with a page (a proxy's, a site in maintenance) is a failed log in: the
// failure is told and Connect is offered again, and works once the site answers.
TEST(LobbySession, ALogInAnsweredWithAPageFailsAndOffersConnectAgain) {
    LobbyWindows w;
    w.site.Queue("01", "<html><head><title>Maintenance</title></head><body>Back soon</body></html>");
    w.lobby().ToolButton5->click();
    ASSERT_TRUE(WaitFor([&] { return !w.windows.messages.texts.empty(); }));
    EXPECT_EQ(w.windows.messages.texts, std::vector<std::string>{"Impossible to connect the server"});
    ExpectLoggedOutLook(w, "after the page");
    EXPECT_TRUE(w.main().NewGame1->isEnabled());
    EXPECT_EQ(w.site.Count("5") + w.site.Count("03"), 0u) << "no polling without a session";

    ASSERT_TRUE(w.LogIn(Users));
    EXPECT_TRUE(w.lobby().LoggedIn());
    EXPECT_EQ(w.lobby().RowCount(), 3);
}

// Closing the window leaves the lobby as Disconnect does; logged out it sends nothing.
TEST(LobbySession, ClosingTheWindowRunsDisconnect) {
    LobbyWindows w;
    w.lobby().show();
    w.lobby().close();
    Pump(50);
    EXPECT_EQ(w.site.Count("02"), 0u) << "no session, nothing to leave";
    w.lobby().show();
    ASSERT_TRUE(w.LogIn(Users));
    w.lobby().close();
    ASSERT_TRUE(WaitFor([&] { return w.site.Count("02") == 1 && !w.lobby().Http->Busy(2); }));
    EXPECT_EQ(w.site.Of("02")[0].key("wsurnom"), "Anna");
    ExpectLoggedOutLook(w, "after the close");
    EXPECT_FALSE(w.main().Seconnecter1->isChecked());
}

// A refused account opens the options on their network page, unless they are showing: the
// user who is typing a new account there keeps the page they are on and their edit.
TEST(LobbySession, ARefusedAccountLeavesTheOptionsShowingAsTheUserHasThem) {
    LobbyWindows w;
    client::AppSettings().DoNotAskParameters = 0;
    client::TForm8& options = *client::AppForms().Form8;
    w.main().OpenNetworkOptions();
    ASSERT_TRUE(options.isVisible());
    options.Edit114->setFocus();
    options.Edit114->selectAll();
    QTest::keyClicks(options.Edit114, "Zed");
    ASSERT_TRUE(options.AccountEdited);
    options.ShowPage(client::TForm8::RowSound);
    QTreeWidgetItem* page = options.Outline1->currentItem();

    // Connect checks the account first; the check is refused.
    w.site.Queue("00", "*rj:id**");
    w.lobby().ToolButton5->click();
    ASSERT_TRUE(WaitFor([&] { return !w.windows.messages.texts.empty(); }));
    Pump(50);
    EXPECT_EQ(w.site.Of("00").back().key("wsurnom"), "Zed");
    EXPECT_TRUE(options.isVisible());
    EXPECT_EQ(options.Outline1->currentItem(), page) << "the page the user is on";
    EXPECT_TRUE(options.AccountEdited) << "the edited account is still checked when the window closes";
    EXPECT_EQ(options.Edit114->text().toStdString(), "Zed");

    // Closed, the next refusal opens it on the network page again.
    options.hide();
    w.windows.messages.texts.clear();
    w.site.Queue("00", "*rj:id**");
    w.lobby().ToolButton5->click();
    ASSERT_TRUE(WaitFor([&] { return !w.windows.messages.texts.empty(); }));
    EXPECT_TRUE(options.isVisible());
    EXPECT_NE(options.Outline1->currentItem(), page);
}

// An account check (00) on its way when the player connects, its reply before or after the
// log-in's, or one sent during the session (the options window closed): the session keeps
// polling and its competition.
TEST(LobbySession, AnAccountCheckOnItsWayNeverEndsTheSessionsPolling) {
    enum class When { BeforeTheLogInsReply, AfterTheLogInsReply, DuringTheSession };
    for (When when : {When::BeforeTheLogInsReply, When::AfterTheLogInsReply, When::DuringTheSession}) {
        const int n = int(when);
        LobbyWindows w;
        client::TForm14& l = w.lobby();
        // A first session reads the competitions, so that Connect sends no check of its own.
        ASSERT_TRUE(w.LogIn(Users)) << n;
        l.ToolButton6Click();
        ASSERT_TRUE(WaitFor([&] { return l.ToolButton5->isEnabled(); })) << n;
        if (when == When::DuringTheSession) ASSERT_TRUE(w.LogIn(Users)) << n;
        const std::string combo = l.ComboBox1->currentText().toStdString();

        w.site.HoldCodes(when == When::BeforeTheLogInsReply ? std::vector<std::string>{"00", "01"}
                                                            : std::vector<std::string>{"00"});
        client::SendThroughLobby(client::NextLoginCheck());
        ASSERT_TRUE(WaitFor([&] { return w.site.Held() == 1; })) << n;
        if (when == When::BeforeTheLogInsReply) {
            w.site.Queue("01", Users);
            l.ToolButton5Click();
            ASSERT_TRUE(WaitFor([&] { return w.site.Held() == 2; })) << n;
            w.site.Release();  // the check's reply first, then the log-in's
            ASSERT_TRUE(WaitFor([&] { return l.LoggedIn(); })) << n;
        } else if (when == When::AfterTheLogInsReply) {
            ASSERT_TRUE(w.LogIn(Users)) << n;
            w.site.Release();
        } else {
            w.site.Release();
        }
        ASSERT_TRUE(WaitFor([&] { return !l.Http->Busy(0); })) << n;
        Pump(20);
        EXPECT_TRUE(l.Timer4->isActive()) << n;
        EXPECT_FALSE(l.StopPolling) << n;
        EXPECT_EQ(l.ComboBox1->currentText().toStdString(), combo) << n;
        ASSERT_TRUE(w.PollMessages("*05:*")) << n << ": the next poll is answered and polls on";
    }
}

// Closing the client while its log-in is on its way leaves the lobby: the site would list a
// player that has gone.
TEST(LobbySession, ClosingTheClientWhileItsLogInIsOnItsWaySendsTheLeave) {
    LobbyWindows w;
    w.site.HoldCodes({"01"});
    w.lobby().ToolButton5Click();
    ASSERT_TRUE(WaitFor([&] { return w.site.Held() == 1; }));
    ASSERT_FALSE(w.lobby().LoggedIn());
    w.main().close();
    ASSERT_EQ(w.site.Count("02"), 1u);
    EXPECT_EQ(w.site.Of("02")[0].key("wsurnom"), "Anna");
    w.site.Release();
}

// A banner page that arrives during a session (logged in with Game > Connect before it came)
// leaves the menu as the session has it: Disconnect on, Connect off.
TEST(LobbySession, ABannerThatArrivesDuringASessionKeepsDisconnectOn) {
    LobbyWindows w;
    ASSERT_TRUE(w.LogIn(Users));
    w.main().PUBProgressChange("MORVATEL 3.0.3");
    EXPECT_FALSE(w.main().Connect1->isEnabled());
    EXPECT_TRUE(w.main().Disconnect1->isEnabled());
    EXPECT_TRUE(w.main().Web1->isEnabled());
    // Its login check leaves the session polling.
    ASSERT_TRUE(WaitFor([&] { return w.site.Count("00") == 2 && !w.lobby().Http->Busy(0); }));
    ASSERT_TRUE(w.PollMessages("*05:*"));
    w.lobby().ToolButton6Click();
    ASSERT_TRUE(WaitFor([&] { return w.lobby().ToolButton5->isEnabled(); }));
    EXPECT_TRUE(w.main().Connect1->isEnabled());
    EXPECT_FALSE(w.main().Disconnect1->isEnabled());
}

// A poll the site refuses (a site that no longer holds the session) ends the session: the
// reason is told once, the window looks logged out, nothing polls any more, and Connect logs
// in again.
TEST(LobbySession, APollTheSiteRefusesEndsTheSession) {
    struct Case {
        std::string code, reason, told;
    };
    for (const Case& c : {Case{"03", "ar", "Wait one minute before reconnecting."},
                          Case{"5", "ar", "Wait one minute before reconnecting."},
                          Case{"03", "tm", "This competition is not opened now."}}) {
        SCOPED_TRACE(c.code + " refused with " + c.reason);
        LobbyWindows w;
        ASSERT_TRUE(w.LogIn(Users));
        client::TForm14& l = w.lobby();
        w.windows.messages.texts.clear();
        w.site.Queue(c.code, "*rj:" + c.reason + "**");
        l.PollPhase = c.code == "5" ? 0 : 1;
        l.Timer4Timer();
        // The session's one leave goes out after the box is queued: counted once it has come.
        ASSERT_TRUE(WaitFor([&] {
            return !w.windows.messages.texts.empty() && !l.Http->Busy(7) && w.site.Count("02") == 1 &&
                   !l.Http->Busy(2);
        }));
        const std::size_t sent = w.site.Requests().size();
        Pump(300);
        EXPECT_EQ(w.windows.messages.texts, std::vector<std::string>{c.told});
        ExpectLoggedOutLook(w, "after the refusal");
        EXPECT_FALSE(l.LoggedIn());
        EXPECT_EQ(w.site.Requests().size(), sent) << "no poll of a session the site has ended";
        EXPECT_EQ(w.site.Count("02"), 1u) << "one leave";

        ASSERT_TRUE(w.LogIn(Users));
        EXPECT_EQ(l.RowCount(), 3);
    }
}

// Closing the window while the account check that Connect waits for is on its way: its reply
// only fills the competitions, and nobody is logged in behind the closed window.
TEST(LobbySession, ClosingTheWindowWhileConnectWaitsForItsCheckLogsNobodyIn) {
    LobbyWindows w;
    client::TForm14& l = w.lobby();
    l.show();
    w.site.HoldCodes({"00"});
    w.site.Queue("00", "*00:[Free Play;0]*");
    l.ToolButton5Click();
    ASSERT_TRUE(WaitFor([&] { return w.site.Held() == 1; }));
    l.close();
    w.site.Release();
    ASSERT_TRUE(WaitFor([&] { return !l.Http->Busy(0); }));
    Pump(200);
    EXPECT_EQ(w.site.Count("01"), 0u);
    EXPECT_EQ(w.site.Count("02"), 0u) << "no session, nothing to leave";
    EXPECT_FALSE(l.LoggedIn());
    EXPECT_EQ(l.ComboBox1->currentText().toStdString(), "Free Play (C)");
    EXPECT_TRUE(l.ToolButton5->isEnabled());
}
