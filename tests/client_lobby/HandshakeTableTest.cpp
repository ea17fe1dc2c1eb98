// The handshake's table through the real lobby window on a scripted site: every message kind
// from the invited player, the chosen host, a guest of the set-up and a stranger, in each
// state the window can reach; and the strangers that used to pull a window into a game.
#include "LobbyFixture.h"
#include "net/NetSupport.h"

namespace {

using lobby::Party;
using lobby::Role;
using lobby::SetUp;
using lobby::Step;

const std::string Ip = "127.0.0.1";

struct User {
    const char* name;
    const char* kind;  // "Se" a host, "Cl" a guest
    int port;
};
// Bob, Dan and Hal host; Cleo, Eve, Fay and Gus are guests.
const User Users[] = {{"Bob", "Se", 3001}, {"Cleo", "Cl", 3002}, {"Eve", "Cl", 3003},
                      {"Dan", "Se", 3004}, {"Fay", "Cl", 3005}, {"Hal", "Se", 3006},
                      {"Gus", "Cl", 3007}};

std::string UserList() {
    std::string list = "*01:";
    for (const User& u : Users) list += UserRecordText(u.name, u.kind, "fr", Ip, u.port);
    return list + "*";
}

int PortOf(const std::string& name) {
    for (const User& u : Users)
        if (name == u.name) return u.port;
    return 0;
}

int RowOf(const std::string& name) {
    for (int i = 0; i < int(std::size(Users)); ++i)
        if (name == Users[i].name) return i;
    return -1;
}

void Invite(LobbyWindows& w, const std::string& name) {
    const std::size_t before = w.site.Count("04");
    w.lobby().GridUsers->selectRow(RowOf(name));
    w.lobby().ButtonInviteClick();
    ASSERT_TRUE(WaitFor([&] { return w.site.Count("04") > before && !w.lobby().Http->Busy(4); }));
}

// The invitation of `name` arrives and the player accepts it with the Accept button.
void AcceptInvitationOf(LobbyWindows& w, const std::string& name) {
    ASSERT_TRUE(PollOnce(w, MessageRecordText(2, Ip, PortOf(name))));
    client::TForm14& l = w.lobby();
    l.CurrentMessage = int(l.LobbyMessages.size()) - 1;
    l.BitBtn6Click();
    l.BitBtn5Click();
    ASSERT_TRUE(l.Button3->isEnabled()) << name;
    l.Button3->click();
    Pump(20);
}

// A state of one side and the players who stand in each part around it.
struct Scene {
    Role role;
    SetUp state;
    std::map<Party, std::string> parties;
};

const Scene Scenes[] = {
    {Role::Guest, SetUp::Idle, {{Party::Stranger, "Hal"}}},
    {Role::Guest, SetUp::Invited, {{Party::Invited, "Bob"}, {Party::Stranger, "Hal"}}},
    {Role::Guest, SetUp::Accepted, {{Party::ChosenHost, "Bob"}, {Party::Invited, "Dan"}, {Party::Stranger, "Hal"}}},
    {Role::Guest, SetUp::Acknowledged, {{Party::ChosenHost, "Bob"}, {Party::Invited, "Dan"}, {Party::Stranger, "Hal"}}},
    {Role::Guest, SetUp::Connecting, {{Party::ChosenHost, "Bob"}, {Party::Invited, "Dan"}, {Party::Stranger, "Hal"}}},
    {Role::Host, SetUp::Idle, {{Party::Stranger, "Gus"}}},
    {Role::Host, SetUp::Invited, {{Party::Invited, "Eve"}, {Party::Stranger, "Gus"}}},
    {Role::Host, SetUp::Accepted, {{Party::SetUpGuest, "Cleo"}, {Party::Invited, "Eve"}, {Party::Stranger, "Gus"}}},
    {Role::Host, SetUp::Listening, {{Party::SetUpGuest, "Cleo"}, {Party::Invited, "Fay"}, {Party::Stranger, "Gus"}}},
    {Role::Host, SetUp::InGame, {{Party::SetUpGuest, "Cleo"}, {Party::Stranger, "Gus"}}},
};

// Brings a fresh window into the scene's state through its buttons and the site's replies.
void Reach(LobbyWindows& w, const Scene& s, RawGuest& joiner) {
    const bool host = s.role == Role::Host;
    ListenOnAPortChosenWhenListening();
    // The in-game host plays with the computer, so its one guest makes the game.
    client::AppSettings().PlayWithCpu = s.state == SetUp::InGame ? 1 : 0;
    ASSERT_TRUE(w.LogIn(UserList()));
    if (host) {
        if (s.state == SetUp::Invited || s.state == SetUp::Accepted) Invite(w, "Eve");
        if (s.state == SetUp::Listening) {
            Invite(w, "Eve");
            Invite(w, "Fay");
        }
        if (s.state >= SetUp::Accepted) AcceptInvitationOf(w, "Cleo");
        if (s.state == SetUp::Listening) ASSERT_TRUE(PollOnce(w, MessageRecordText(4, Ip, PortOf("Eve"))));
        if (s.state == SetUp::InGame) {
            // A poll is on its way when the guest joins; its reply comes once the game runs.
            ASSERT_TRUE(joiner.connectTo(w.HostPort()));
            joiner.sendLine("8:&");
            ASSERT_TRUE(joiner.waitLines(1));
        }
    } else {
        if (s.state == SetUp::Invited) Invite(w, "Bob");
        if (s.state >= SetUp::Accepted) {
            Invite(w, "Dan");
            AcceptInvitationOf(w, "Bob");
        }
        if (s.state >= SetUp::Acknowledged) ASSERT_TRUE(PollOnce(w, MessageRecordText(7, Ip, PortOf("Bob"))));
        if (s.state == SetUp::Connecting) ASSERT_TRUE(PollOnce(w, MessageRecordText(5, Ip, PortOf("Bob"))));
    }
    ASSERT_EQ(w.lobby().SetUp().State(), s.state) << lobby::NameOf(s.state);
}

// What a message may have changed.
struct Look {
    SetUp state;
    int opponents;
    std::vector<std::string> names;
    std::size_t fives, sixes, sevens;
    bool guest, listening;
    std::string status;
    bool operator==(const Look&) const = default;
};

Look LookOf(LobbyWindows& w) {
    client::TForm14& l = w.lobby();
    Look k{l.SetUp().State(), l.OpponentCount, {}, Sent(w, 5).size(), Sent(w, 6).size(), Sent(w, 7).size(),
           w.main().GameGuest != nullptr, w.main().GameHost && w.main().GameHost->IsListening(),
           // A running game writes its own status; before it, nothing else may.
           l.SetUp().State() == SetUp::InGame ? std::string() : w.main().StatusBar1->currentMessage().toStdString()};
    for (int i = 0; i < l.OpponentCount && i < 2; ++i) k.names.push_back(l.Opponents[i].Name);
    return k;
}

// Checks what one message did against the table's step.
void Expect(LobbyWindows& w, const Look& before, Step step, const std::string& from, const std::string& what) {
    const Look after = LookOf(w);
    switch (step) {
    case Step::Ignore:
        EXPECT_TRUE(after == before) << what;
        break;
    case Step::TakeSeat:
        if (w.lobby().IsHost && before.opponents + 1 == 2) {
            EXPECT_EQ(after.state, SetUp::Listening) << what;
            EXPECT_TRUE(after.listening) << what;
        } else {
            EXPECT_EQ(after.opponents, before.opponents + 1) << what;
            EXPECT_EQ(after.names.back(), from + "-o") << what;
        }
        EXPECT_EQ(after.fives, before.fives) << what;
        EXPECT_EQ(after.sixes, before.sixes) << what;
        break;
    case Step::AnswerStart:
        ASSERT_EQ(after.sixes, before.sixes + 1) << what;
        EXPECT_EQ(Sent(w, 6).back().key("wportdestin"), std::to_string(PortOf(from))) << what;
        EXPECT_EQ(after.state, SetUp::Acknowledged) << what;
        EXPECT_EQ(w.lobby().Opponents[0].Name, from + "-o") << what;
        break;
    case Step::Connect:
        EXPECT_EQ(after.state, SetUp::Connecting) << what;
        EXPECT_TRUE(after.guest) << what;
        EXPECT_EQ(after.sixes, before.sixes) << what;
        break;
    case Step::AnswerGo:
        ASSERT_EQ(after.fives, before.fives + 1) << what;
        EXPECT_EQ(Sent(w, 5).back().key("wportdestin"), std::to_string(PortOf(from))) << what;
        EXPECT_EQ(after.state, before.state) << what;
        EXPECT_TRUE(after.listening) << what;
        break;
    case Step::HostGaveUp:
        EXPECT_EQ(after.opponents, 0) << what;
        EXPECT_FALSE(after.guest) << what;
        EXPECT_FALSE(w.main().TimerError->isActive()) << what;
        break;
    }
}

} // namespace

// Every kind from every party in every state: the table's rows do what they say, and every
// other combination changes nothing (no seat, no answer, no game, not a word in the status
// bar). Ignored kinds share one window per scene, as they leave it as it was.
TEST(HandshakeTable, EveryKindFromEveryPartyInEveryStateDoesWhatTheTableSays) {
    int rowsSeen = 0;
    for (const Scene& s : Scenes) {
        for (const auto& [party, name] : s.parties) {
            const std::string scene = std::string(s.role == Role::Host ? "host " : "guest ") + lobby::NameOf(s.state) +
                                      ", from " + lobby::NameOf(party) + " (" + name + ")";
            {
                LobbyWindows w("Anna", s.role == Role::Host ? 1 : 0);
                RawGuest joiner;
                Reach(w, s, joiner);
                if (::testing::Test::HasFatalFailure()) return;
                for (int kind = 1; kind <= 7; ++kind) {
                    if (lobby::HandshakeStep(s.role, s.state, kind, party) != Step::Ignore) continue;
                    const Look before = LookOf(w);
                    ASSERT_TRUE(PollOnce(w, MessageRecordText(kind, Ip, PortOf(name))));
                    Expect(w, before, Step::Ignore, name, scene + ", kind " + std::to_string(kind));
                }
                w.main().CloseGameSockets();
            }
            for (int kind = 1; kind <= 7; ++kind) {
                const Step step = lobby::HandshakeStep(s.role, s.state, kind, party);
                if (step == Step::Ignore) continue;
                ++rowsSeen;
                LobbyWindows w("Anna", s.role == Role::Host ? 1 : 0);
                RawGuest joiner;
                Reach(w, s, joiner);
                if (::testing::Test::HasFatalFailure()) return;
                const Look before = LookOf(w);
                ASSERT_TRUE(PollOnce(w, MessageRecordText(kind, Ip, PortOf(name))));
                Expect(w, before, step, name, scene + ", kind " + std::to_string(kind) + ": " + lobby::NameOf(step));
                w.main().CloseGameSockets();
            }
        }
    }
    EXPECT_EQ(rowsSeen, int(lobby::HandshakeRules().size())) << "every row of the table is a case";
}

// A guest that invited nobody, a host with its computer player, and a host listening for its
// accepted guest: a stranger's acceptance, start and go move none of them.
TEST(HandshakeTable, AStrangerCanNeitherPullAGuestIntoItsGameNorTakeAHostsSeat) {
    {
        LobbyWindows w("Anna", 0);
        ASSERT_TRUE(w.LogIn(UserList()));
        ASSERT_TRUE(PollOnce(w, MessageRecordText(4, Ip, 3006)));
        ASSERT_TRUE(PollOnce(w, MessageRecordText(7, Ip, 3006)));
        ASSERT_TRUE(PollOnce(w, MessageRecordText(5, Ip, 3006)));
        EXPECT_EQ(w.lobby().OpponentCount, 0);
        EXPECT_TRUE(Sent(w, 6).empty());
        EXPECT_EQ(w.main().GameGuest, nullptr) << "the guest stays in the lobby";
        EXPECT_TRUE(w.lobby().Timer4->isActive());
        EXPECT_FALSE(w.main().TimerError->isActive());
    }
    {
        LobbyWindows w("Anna", 1);
        client::AppSettings().PlayWithCpu = 1;
        ListenOnAPortChosenWhenListening();
        ASSERT_TRUE(w.LogIn(UserList()));
        ASSERT_TRUE(PollOnce(w, MessageRecordText(4, Ip, 3007)));
        EXPECT_EQ(w.lobby().OpponentCount, 1) << "the computer seat only";
        EXPECT_EQ(w.main().GameHost, nullptr) << "no game with a guest it never invited";
        EXPECT_TRUE(Sent(w, 7).empty());
        EXPECT_TRUE(w.lobby().Timer4->isActive());
    }
    {
        LobbyWindows w("Anna", 1);
        client::AppSettings().PlayWithCpu = 1;
        ListenOnAPortChosenWhenListening();
        ASSERT_TRUE(w.LogIn(UserList()));
        AcceptInvitationOf(w, "Cleo");
        ASSERT_TRUE(w.main().GameHost && w.main().GameHost->IsListening());
        const net::GameLinkHost* listening = w.main().GameHost.get();
        ASSERT_EQ(Sent(w, 7).size(), 1u);
        ASSERT_TRUE(PollOnce(w, MessageRecordText(4, Ip, 3007) + MessageRecordText(4, Ip, 3003)));
        EXPECT_EQ(w.main().GameHost.get(), listening) << "the socket is not closed and opened again";
        EXPECT_TRUE(w.main().GameHost->IsListening());
        EXPECT_EQ(Sent(w, 7).size(), 1u);
        EXPECT_EQ(w.lobby().Opponents[1].Name, "Cleo-o");
        EXPECT_EQ(w.main().StatusBar1->currentMessage().toStdString(), " Waiting for connection...");
        // Its own guest is still told to connect.
        ASSERT_TRUE(PollOnce(w, MessageRecordText(6, Ip, 3002)));
        ASSERT_EQ(Sent(w, 5).size(), 1u);
        EXPECT_EQ(Sent(w, 5)[0].key("wportdestin"), "3002");
        w.main().CloseGameSockets();
    }
}

// A reply of 200 notices: from a stranger none is answered and the status bar keeps its
// text; from the listening host's own guest only the first is.
TEST(HandshakeTable, TwoHundredNoticesFetchNothingFromAStrangerAndOnceFromTheGuest) {
    LobbyWindows w("Anna", 1);
    client::AppSettings().PlayWithCpu = 1;
    ListenOnAPortChosenWhenListening();
    ASSERT_TRUE(w.LogIn(UserList()));
    auto notices = [](int port) {
        std::string records;
        for (int i = 0; i < 200; ++i) records += MessageRecordText(6, Ip, port);
        return records;
    };
    w.main().setStatus("idle words");
    ASSERT_TRUE(PollOnce(w, notices(3007)));
    EXPECT_TRUE(Sent(w, 5).empty());
    EXPECT_EQ(w.main().StatusBar1->currentMessage().toStdString(), "idle words");
    EXPECT_TRUE(w.lobby().LobbyMessages.empty()) << "a notice is never kept to be read";

    AcceptInvitationOf(w, "Cleo");
    ASSERT_TRUE(w.main().GameHost && w.main().GameHost->IsListening());
    ASSERT_TRUE(PollOnce(w, notices(3007)));
    EXPECT_TRUE(Sent(w, 5).empty());
    ASSERT_TRUE(PollOnce(w, notices(3002)));
    ASSERT_EQ(Sent(w, 5).size(), 1u);
    EXPECT_EQ(Sent(w, 5)[0].key("wportdestin"), "3002");
    w.main().CloseGameSockets();
}
