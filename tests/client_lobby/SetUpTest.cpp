// A set-up through the real lobby window on a scripted site: notices to a site that answers
// slowly, leftover invitations of a seated guest, a player replaced at an address, and a
// Disconnect while the host listens.
#include <QElapsedTimer>

#include "LobbyFixture.h"
#include "net/NetSupport.h"

namespace {

const std::string Ip = "127.0.0.1";
// Cleo and Eve are guests, Bob a host.
const std::string Guests = "*01:" + UserRecordText("Cleo", "Cl", "fr", Ip, 3002) +
                           UserRecordText("Eve", "Cl", "fr", Ip, 3003) + "*";

std::vector<std::string> PortsOf(const std::vector<FakeLobby::Request>& sent) {
    std::vector<std::string> ports;
    for (const auto& r : sent) ports.push_back(r.key("wportdestin"));
    return ports;
}

// The longest stretch the event loop went without running a 10 ms timer, while it lasted.
class LoopGaps {
public:
    LoopGaps() {
        clock_.start();
        QObject::connect(&tick_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, clock_.restart());
        });
        tick_.start(10);
    }
    qint64 Longest() const { return std::max(longest_, clock_.elapsed()); }

private:
    QTimer tick_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
};

void Invite(LobbyWindows& w, int row) {
    const std::size_t before = w.site.Count("04");
    w.lobby().GridUsers->selectRow(row);
    w.lobby().ButtonInviteClick();
    ASSERT_TRUE(WaitFor([&] { return w.site.Count("04") > before && !w.lobby().Http->Busy(4); }));
}

// Shows the kept message of that index through the Previous and Next buttons.
void ShowMessageAt(client::TForm14& l, int i) {
    if (i > 0) {
        l.CurrentMessage = i - 1;
        l.BitBtn5Click();
    } else {
        l.CurrentMessage = 1;
        l.BitBtn6Click();
    }
    ASSERT_EQ(l.CurrentMessage, i);
}

// The set-up's limit measured against the fault: the blocking fetch froze the window 5 s for
// each notice to a site that holds its answer.
constexpr qint64 MostFrozenMs = 2000;

} // namespace

// A host without the computer seat whose two guests accept in one reply: the starts go to
// both in the order they were seated, their answers get the goes in order, and the window
// answers all along though the site holds every notice's reply; then both guests join.
TEST(SetUp, AHostsNoticesToASlowSiteLeaveInOrderWithoutFreezingTheWindow) {
    LobbyWindows w("Anna", 1);
    client::AppSettings().PlayWithCpu = 0;
    client::AppSettings().ServerPort = FreePort();
    ASSERT_TRUE(w.LogIn(Guests));
    client::TForm14& l = w.lobby();
    Invite(w, 0);
    Invite(w, 1);
    w.site.HoldCodes({"04"});

    LoopGaps gaps;
    ASSERT_TRUE(PollOnce(w, MessageRecordText(4, Ip, 3002) + MessageRecordText(4, Ip, 3003), NoticesMayStay));
    ASSERT_TRUE(WaitFor([&] { return Sent(w, 7).size() == 2; }));
    EXPECT_LT(gaps.Longest(), MostFrozenMs) << "the starts";
    // Two acceptances in one reply act in their order.
    EXPECT_EQ(l.Opponents[0].Name, "Cleo-o");
    EXPECT_EQ(l.Opponents[1].Name, "Eve-o");
    EXPECT_EQ(PortsOf(Sent(w, 7)), (std::vector<std::string>{"3002", "3003"}));
    EXPECT_LT(Sent(w, 7)[0].iop(), Sent(w, 7)[1].iop());
    ASSERT_EQ(l.SetUp().State(), lobby::SetUp::Listening);

    LoopGaps answers;
    ASSERT_TRUE(PollOnce(w, MessageRecordText(6, Ip, 3002) + MessageRecordText(6, Ip, 3003), NoticesMayStay));
    ASSERT_TRUE(WaitFor([&] { return Sent(w, 5).size() == 2; }));
    EXPECT_LT(answers.Longest(), MostFrozenMs) << "the goes";
    EXPECT_EQ(PortsOf(Sent(w, 5)), (std::vector<std::string>{"3002", "3003"}));

    RawGuest cleo, eve;
    ASSERT_TRUE(cleo.connectTo(client::AppSettings().ServerPort));
    cleo.sendLine("8:&");
    ASSERT_TRUE(eve.connectTo(client::AppSettings().ServerPort));
    eve.sendLine("8:&");
    ASSERT_TRUE(WaitFor([&] { return l.SetUp().State() == lobby::SetUp::InGame; }));
    w.site.Release();
    w.main().CloseGameSockets();
}

// A guest whose host starts at once: its answer goes out while the site holds it, the window
// answers meanwhile, and the host's go makes it connect.
TEST(SetUp, AGuestsAnswerToASlowSiteLeavesWithoutFreezingTheWindowAndTheGameStarts) {
    RawHost host;
    LobbyWindows w("Anna", 0);
    ASSERT_TRUE(w.LogIn("*01:" + UserRecordText("Bob", "Se", "fr", Ip, host.port()) + "*"));
    client::TForm14& l = w.lobby();
    Invite(w, 0);
    w.site.HoldCodes({"04"});

    LoopGaps gaps;
    ASSERT_TRUE(PollOnce(w, MessageRecordText(7, Ip, host.port()), NoticesMayStay));
    ASSERT_TRUE(WaitFor([&] { return Sent(w, 6).size() == 1; }));
    EXPECT_LT(gaps.Longest(), MostFrozenMs);
    EXPECT_EQ(Sent(w, 6)[0].key("wportdestin"), std::to_string(host.port()));
    ASSERT_EQ(l.SetUp().State(), lobby::SetUp::Acknowledged);

    ASSERT_TRUE(PollOnce(w, MessageRecordText(5, Ip, host.port()), NoticesMayStay));
    EXPECT_TRUE(host.accept()) << "the guest connects to its host";
    w.site.Release();
    w.main().CloseGameSockets();
}

// A host whose seated guest also invited it, before or after her seat, or twice: that
// invitation can be neither accepted again (a second slot) nor refused (the refusal would
// free her), and she stays seated.
TEST(SetUp, AnInvitationOfASeatedGuestIsNeitherRefusedNorAcceptedAgain) {
    struct Case {
        const char* what;
        bool hostInvites;                  // the host invited Cleo first
        std::vector<std::string> replies;  // the polls' records, in order
        bool acceptFirst;                  // the host accepts her first invitation by hand
    };
    const std::string invitation = MessageRecordText(2, Ip, 3002), acceptance = MessageRecordText(4, Ip, 3002);
    const Case cases[] = {
        {"she invited twice", false, {invitation, invitation}, true},
        {"her invitation, then her acceptance", true, {invitation, acceptance}, false},
        {"her acceptance, then her invitation", true, {acceptance, invitation}, false},
        {"both in one reply", true, {invitation + acceptance}, false},
    };
    for (const Case& c : cases) {
        LobbyWindows w("Anna", 1);
        client::AppSettings().PlayWithCpu = 0;
        client::AppSettings().ServerPort = FreePort();
        ASSERT_TRUE(w.LogIn(Guests)) << c.what;
        client::TForm14& l = w.lobby();
        if (c.hostInvites) Invite(w, 0);
        for (const std::string& records : c.replies) {
            ASSERT_TRUE(w.PollMessages("*05:" + records + "*")) << c.what;
            if (c.acceptFirst && l.OpponentCount == 0) {
                ShowMessageAt(l, 0);
                ASSERT_TRUE(l.Button3->isEnabled()) << c.what;
                l.Button3->click();
            }
        }
        ASSERT_EQ(l.OpponentCount, 1) << c.what;
        int invitations = 0;
        for (int i = 0; i < int(l.LobbyMessages.size()); ++i) {
            if (l.LobbyMessages[i].Kind != 2) continue;
            ++invitations;
            ShowMessageAt(l, i);
            EXPECT_FALSE(l.Button3->isEnabled()) << c.what << ", message " << i;
            EXPECT_FALSE(l.Button4->isEnabled()) << c.what << ", message " << i;
            l.Button3Click();
            l.Button4Click();
        }
        EXPECT_GE(invitations, 1) << c.what;
        ASSERT_TRUE(WaitFor([&] { return !l.Http->Busy(4) && l.NoticesOnTheirWay() == 0; }));
        EXPECT_TRUE(Sent(w, 3).empty()) << c.what << ": no refusal to her";
        EXPECT_EQ(l.OpponentCount, 1) << c.what << ": one slot";
        EXPECT_EQ(l.ListBox2->count(), 1) << c.what;
        EXPECT_EQ(l.SetUp().State(), lobby::SetUp::Accepted) << c.what;
    }
}

// The host invited Eve; the site then lists Mallory at her address and port: Mallory's
// acceptance is a stranger's and takes no seat, and her start pulls no guest anywhere.
TEST(SetUp, AnInvitationDoesNotPassToAnotherNicknameAtTheSameAddress) {
    LobbyWindows w("Anna", 1);
    client::AppSettings().PlayWithCpu = 0;
    ASSERT_TRUE(w.LogIn(Guests));
    client::TForm14& l = w.lobby();
    Invite(w, 1);
    ASSERT_TRUE(w.PollUsers("*03:" + UserRecordText("Cleo", "Cl", "fr", Ip, 3002) +
                            UserRecordText("Mallory", "Cl", "fr", Ip, 3003) + "*"));
    ASSERT_TRUE(w.PollMessages("*05:" + MessageRecordText(4, Ip, 3003) + "*"));
    EXPECT_EQ(l.OpponentCount, 0);
    EXPECT_EQ(l.SetUp().State(), lobby::SetUp::Invited);
    // Eve listed again: her acceptance still seats her.
    ASSERT_TRUE(w.PollUsers("*03:" + UserRecordText("Eve", "Cl", "fr", Ip, 3003) + "*"));
    ASSERT_TRUE(w.PollMessages("*05:" + MessageRecordText(4, Ip, 3003) + "*"));
    EXPECT_EQ(l.OpponentCount, 1);
}

// Disconnect (or closing the window) while the host listens: its game port no longer
// listens, its seated guest hears the game is off, and the leave follows.
TEST(SetUp, DisconnectWhileTheHostListensClosesItsPortAndTellsItsGuest) {
    for (bool byClose : {false, true}) {
        LobbyWindows w("Anna", 1);
        client::AppSettings().PlayWithCpu = 1;
        client::AppSettings().ServerPort = FreePort();
        ASSERT_TRUE(w.LogIn(Guests));
        client::TForm14& l = w.lobby();
        ASSERT_TRUE(w.PollMessages("*05:" + MessageRecordText(2, Ip, 3002) + "*"));
        l.Button3->click();
        ASSERT_TRUE(w.main().GameHost && w.main().GameHost->IsListening());
        ASSERT_TRUE(WaitFor([&] { return Sent(w, 7).size() == 1 && l.NoticesOnTheirWay() == 0; }));

        if (byClose) {
            l.show();
            l.close();
        } else {
            l.ToolButton6->click();
        }
        EXPECT_FALSE(w.main().GameHost->IsListening()) << byClose;
        EXPECT_FALSE(w.main().TimerError->isActive()) << byClose;
        ASSERT_TRUE(WaitFor([&] { return w.site.Count("02") == 1 && l.NoticesOnTheirWay() == 0; })) << byClose;
        ASSERT_EQ(Sent(w, 3).size(), 1u) << byClose;
        EXPECT_EQ(Sent(w, 3)[0].key("wportdestin"), "3002");
        QTcpSocket late;
        late.connectToHost(QHostAddress::LocalHost, quint16(client::AppSettings().ServerPort));
        EXPECT_FALSE(late.waitForConnected(3000)) << "a late guest finds nobody";
    }
}

// Whatever ends the session during a set-up gives the set-up up as Disconnect does: a host's
// port closes and its guest hears the game is off; on both sides the connection time-out
// stops and the waiting text goes; the player leaves once.
TEST(SetUp, EveryEndOfTheSessionGivesUpTheSetUp) {
    enum class End { Disconnect, RefusedPoll, FailedPoll };
    enum class Side { ListeningHost, AcceptedGuest, AcknowledgedGuest };
    const char* ends[] = {"Disconnect", "a refused poll", "a failed poll"};
    const char* sides[] = {"a listening host", "a guest with its host", "a guest that answered the start"};
    for (End end : {End::Disconnect, End::RefusedPoll, End::FailedPoll})
        for (Side side : {Side::ListeningHost, Side::AcceptedGuest, Side::AcknowledgedGuest}) {
            SCOPED_TRACE(std::string(sides[int(side)]) + " ended by " + ends[int(end)]);
            const bool host = side == Side::ListeningHost;
            LobbyWindows w("Anna", host ? 1 : 0);
            client::AppSettings().PlayWithCpu = 1;
            client::AppSettings().ServerPort = FreePort();
            client::TForm1& main = w.main();
            client::TForm14& l = w.lobby();
            ASSERT_TRUE(w.LogIn(host ? Guests : "*01:" + UserRecordText("Bob", "Se", "fr", Ip, 3001) + "*"));
            const int other = host ? 3002 : 3001;
            ASSERT_TRUE(w.PollMessages("*05:" + MessageRecordText(2, Ip, other) + "*"));
            l.Button3->click();
            if (side == Side::AcknowledgedGuest) ASSERT_TRUE(w.PollMessages("*05:" + MessageRecordText(7, Ip, 3001) + "*"));
            ASSERT_TRUE(WaitFor([&] { return l.NoticesOnTheirWay() == 0; }));
            ASSERT_TRUE(main.TimerError->isActive());
            ASSERT_EQ(main.GameHost && main.GameHost->IsListening(), host);
            ASSERT_EQ(main.StatusBar1->currentMessage().toStdString(),
                      side == Side::AcceptedGuest ? "" : " Waiting for connection...");

            if (end == End::Disconnect) {
                l.ToolButton6->click();
            } else {
                w.site.Queue("5", end == End::RefusedPoll ? "*rj:ar**" : FakeLobby::Failure);
                l.PollPhase = 0;
                l.Timer4Timer();
                ASSERT_TRUE(WaitFor([&] { return !w.windows.messages.texts.empty(); }));
            }
            ASSERT_TRUE(WaitFor([&] { return w.site.Count("02") == 1 && l.NoticesOnTheirWay() == 0; }));
            EXPECT_FALSE(main.TimerError->isActive());
            EXPECT_EQ(main.StatusBar1->currentMessage().toStdString(), "");
            EXPECT_FALSE(main.GameHost && main.GameHost->IsListening());
            if (host) {
                ASSERT_EQ(Sent(w, 3).size(), 1u);
                EXPECT_EQ(Sent(w, 3)[0].key("wportdestin"), "3002");
            }
            Pump(100);
            EXPECT_EQ(w.site.Count("02"), 1u);
            main.CloseGameSockets();
        }
}
