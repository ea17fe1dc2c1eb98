// Who may move a set-up: invitations that cross still start the game, and a record that a
// site relays under one listed player's port but signed by another moves nothing.
#include "LobbyFixture.h"

namespace {

const std::string Ip = "127.0.0.1";

bool LeftTheLobby(LobbyWindows& w) { return w.lobby().StopPolling && w.main().GameGuest != nullptr; }

void InviteRow(LobbyWindows& w, int row) {
    const std::size_t before = w.site.Count("04");
    w.lobby().GridUsers->selectRow(row);
    w.lobby().ButtonInviteClick();
    ASSERT_TRUE(WaitFor([&] { return w.site.Count("04") > before && !w.lobby().Http->Busy(4); }));
}

struct Crossed {
    bool clientHosts;  // Anna hosts and Bob is a guest, or the other way round
    bool accepts;      // Anna's answer to Bob's invitation: Accept, or Refuse
    bool answerFirst;  // Anna answers before Bob's own answer to her invitation is read
    std::string what() const {
        return std::string(clientHosts ? "Anna hosts" : "Anna is a guest") + (accepts ? ", accepts" : ", refuses") +
               (answerFirst ? " before" : " after") + " reading Bob's answer";
    }
};

// Anna invites Bob and Bob invites Anna; each answers the other's invitation, Bob by
// accepting (a guest sends 4, a host with its computer seat starts at once with 7).
void RunCrossed(const Crossed& c) {
    LobbyWindows w("Anna", c.clientHosts ? 1 : 0);
    client::AppSettings().PlayWithCpu = 1;
    ListenOnAPortChosenWhenListening();
    client::TForm14& l = w.lobby();
    ASSERT_TRUE(w.LogIn("*01:" + UserRecordText("Bob", c.clientHosts ? "Cl" : "Se", "fr", Ip, 3001) + "*"));
    InviteRow(w, 0);
    ASSERT_TRUE(PollOnce(w, SignedRecordText(2, Ip, 3001, "Bob")));
    const auto answer = [&] {
        (c.accepts ? l.Button3 : l.Button4)->click();
        Pump(20);
    };
    const std::string bobsAnswer = SignedRecordText(c.clientHosts ? 4 : 7, Ip, 3001, "Bob");
    if (c.answerFirst) {
        answer();
        ASSERT_TRUE(PollOnce(w, bobsAnswer));
    } else {
        ASSERT_TRUE(PollOnce(w, bobsAnswer));
        answer();
    }
    ASSERT_TRUE(WaitFor([&] { return l.NoticesOnTheirWay() == 0 && !l.Http->Busy(4); }));
    if (c.clientHosts) {
        EXPECT_TRUE(Sent(w, 3).empty()) << "no refusal to a guest the host invited itself";
        ASSERT_EQ(Sent(w, 7).size(), 1u);
        EXPECT_EQ(Sent(w, 7)[0].key("wportdestin"), "3001");
        ASSERT_TRUE(PollOnce(w, SignedRecordText(6, Ip, 3001, "Bob")));
        ASSERT_EQ(Sent(w, 5).size(), 1u) << "the guest gets its go";
        EXPECT_TRUE(w.main().GameHost && w.main().GameHost->IsListening());
    } else {
        ASSERT_EQ(Sent(w, 6).size(), 1u) << "the guest answers its host's start";
        ASSERT_TRUE(PollOnce(w, SignedRecordText(5, Ip, 3001, "Bob")));
        EXPECT_TRUE(LeftTheLobby(w)) << "the guest obeys its host's go";
    }
    w.main().CloseGameSockets();
    w.main().TimerError->stop();
}

} // namespace

TEST(Peers, CrossedInvitationsStillStartTheGame) {
    for (bool clientHosts : {true, false})
        for (bool accepts : {true, false})
            for (bool answerFirst : {true, false}) {
                const Crossed c{clientHosts, accepts, answerFirst};
                SCOPED_TRACE(c.what());
                RunCrossed(c);
            }
}

// Eve, logged in from the same address as Bob, Carl and Dan, has the site relay records
// under their ports; the site signs them with her name.
TEST(Peers, ARecordSignedByAnotherListedPlayerMovesNoGuest) {
    LobbyWindows w("Anna");
    client::TForm14& l = w.lobby();
    ASSERT_TRUE(w.LogIn("*01:" + UserRecordText("Bob", "Se", "fr", Ip, 3001) +
                        UserRecordText("Dan", "Se", "fr", Ip, 3004) + UserRecordText("Eve", "Cl", "fr", Ip, 3005) +
                        "*"));
    ASSERT_TRUE(PollOnce(w, SignedRecordText(2, Ip, 3001, "Bob")));
    l.Button3->click();
    ASSERT_EQ(l.OpponentCount, 1);
    ASSERT_TRUE(w.main().TimerError->isActive());

    const std::size_t kept = l.LobbyMessages.size();
    for (const std::string& forged : {SignedRecordText(3, Ip, 3001, "Eve"), SignedRecordText(7, Ip, 3001, "Dan-o"),
                                      SignedRecordText(5, Ip, 3001, "Eve"), SignedRecordText(1, Ip, 3001, "Eve", "hi")}) {
        ASSERT_TRUE(PollOnce(w, forged)) << forged;
        EXPECT_EQ(l.OpponentCount, 1) << forged << ": the guest keeps its host";
        EXPECT_TRUE(w.main().TimerError->isActive()) << forged;
        EXPECT_TRUE(Sent(w, 6).empty()) << forged;
        EXPECT_FALSE(LeftTheLobby(w)) << forged;
        EXPECT_EQ(l.LobbyMessages.size(), kept) << forged << ": nothing of it is kept";
    }
    // Signed by the player listed there (by either of its names), a record acts as always.
    ASSERT_TRUE(PollOnce(w, SignedRecordText(7, Ip, 3001, "Bob")));
    EXPECT_EQ(Sent(w, 6).size(), 1u);
    ASSERT_TRUE(PollOnce(w, SignedRecordText(5, Ip, 3001, "Bob-o")));
    EXPECT_TRUE(LeftTheLobby(w));
    w.main().CloseGameSockets();
}

TEST(Peers, ARecordSignedByAnotherListedPlayerSeatsNobody) {
    LobbyWindows w("Anna", 1);
    client::AppSettings().PlayWithCpu = 0;
    ListenOnAPortChosenWhenListening();
    client::TForm14& l = w.lobby();
    ASSERT_TRUE(w.LogIn("*01:" + UserRecordText("Carl", "Cl", "fr", Ip, 3002) +
                        UserRecordText("Dan", "Cl", "fr", Ip, 3003) + UserRecordText("Eve", "Cl", "fr", Ip, 3005) +
                        "*"));
    InviteRow(w, 0);
    InviteRow(w, 1);
    ASSERT_TRUE(PollOnce(w, SignedRecordText(4, Ip, 3002, "Eve") + SignedRecordText(4, Ip, 3003, "Eve")));
    EXPECT_EQ(l.OpponentCount, 0) << "neither Carl nor Dan accepted";
    EXPECT_TRUE(Sent(w, 7).empty());
    EXPECT_EQ(w.main().GameHost, nullptr);
    // Carl's own acceptance seats him.
    ASSERT_TRUE(PollOnce(w, SignedRecordText(4, Ip, 3002, "Carl")));
    EXPECT_EQ(l.OpponentCount, 1);
    EXPECT_EQ(l.Opponents[0].Port, 3002);
}
