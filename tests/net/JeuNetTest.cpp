/*
 * Drives the network game object directly, with no sockets. make() builds a JeuNet from a
 * three-seat setup named Ann, Me and Bob, collects each line it would send in sent and each posted
 * result code in posted, and points its statistics at datas.sta in a temporary program folder.
 * Tests give hands with Give, open the chain with PlaceDomino, set the seat to move and then call
 * TurnStep, ScoreHandNet or the remote-tile checks. They check seat numbering and kinds on host
 * and guest, which lines go out and in what order, how hands and games are scored, and what the
 * statistics file holds.
 */
#include <limits>
// The network game: its seats, its moves on the link, the end of a hand and of the game.
#include <gtest/gtest.h>

#include "NetSupport.h"
#include "game/Statistics.h"
#include "platform/ProgramFolder.h"
#include "support/TempFolder.h"

using namespace net;

namespace {

using Hand = std::vector<std::pair<int, int>>;

// Replaces a seat's hand with the given (value1, value2) tiles in order; clearing first keeps
// earlier tiles out.
void Give(Joueur& seat, const Hand& tiles) {
    seat.ClearHand();
    for (auto [a, b] : tiles) {
        Domino d;
        d.Value1 = a;
        d.Value2 = b;
        seat.AddDomino(d);
    }
}

// A move of tile a-b onto the right end unless another end is given.
DominoJoue TileMove(int a, int b, int end = RightEndSide) {
    DominoJoue m;
    m.Tile.Value1 = a;
    m.Tile.Value2 = b;
    m.End = end;
    return m;
}

class JeuNetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.ok());
        platform::SetProgramFolderForTests(dir.path());
    }
    // ownSeat and computerSeat are seats in the host's numbering, with -1 as computerSeat meaning
    // no computer.
    std::unique_ptr<JeuNet> make(int ownSeat, int computerSeat) {
        NetGameSetup s;
        s.Names = {"Ann", "Me", "Bob"};
        s.Addresses = {"10.0.0.1", "10.0.0.2", "10.0.0.3"};
        s.OwnSeat = ownSeat;
        s.ComputerSeat = computerSeat;
        auto g = std::make_unique<JeuNet>(nullptr, s);
        // Outgoing lines and posted result codes are captured here rather than sent anywhere.
        g->Send = [this](const std::string& l) { sent.push_back(l); };
        g->PostResult = [this](int code) { posted.push_back(code); };
        // A relative name; the tests read the file back from the temporary program folder.
        g->StatisticsFile = "datas.sta";
        g->ResetScores();
        g->RoundsDealt = 1;
        return g;
    }
    TempFolder dir;
    std::vector<std::string> sent;
    std::vector<int> posted;
};

// At own seat 1 the game is the host, only the computer's seat is net-local, and names and
// addresses stay in setup order.
TEST_F(JeuNetTest, HostBuildsTheComputerSeatAsNetLocalAndTheOthersAsRemote) {
    auto g = make(1, 2);
    EXPECT_EQ(g->IsNetworkGame, 1);
    EXPECT_TRUE(g->IsHost);
    EXPECT_EQ(g->NetSeat, 1);
    EXPECT_EQ(g->ComputerSeat, 2);
    EXPECT_EQ(g->Seats[0].Kind, Joueur::KindRemote);
    EXPECT_EQ(g->Seats[1].Kind, Joueur::KindRemote);
    EXPECT_EQ(g->Seats[2].Kind, Joueur::KindNetLocal);
    EXPECT_EQ(g->SeatNames, (std::array<std::string, 3>{"Ann", "Me", "Bob"}));
    EXPECT_EQ(g->Seats[2].SeatAddress, "10.0.0.3");
    EXPECT_EQ(g->SeatAddresses[0], "10.0.0.1");
}

TEST_F(JeuNetTest, GuestTurnsTheComputerSeatIntoItsOwnNumbering) {
    struct Case {
        int ownSeat, hostComputerSeat, localComputerSeat;
    };
    // Each case gives own seat, the computer's seat at the host, and the seat expected here. The
    // cases fit local = (host − own + 1) mod 3, so a guest at host seat 2 sees host seat 0 as (0 −
    // 2 + 1) mod 3 = 2; a computer that would land on the guest's own seat gives -1.
    for (const Case c : {Case{2, 0, 2}, Case{0, 2, 0}, Case{0, -1, -1},
                         // A start line that puts the computer at the guest's own seat.
                         Case{0, 0, -1}, Case{2, 2, -1}}) {
        auto g = make(c.ownSeat, c.hostComputerSeat);
        SCOPED_TRACE("own " + std::to_string(c.ownSeat) + " cpu " + std::to_string(c.hostComputerSeat));
        EXPECT_FALSE(g->IsHost);
        EXPECT_EQ(g->ComputerSeat, c.localComputerSeat);
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(g->Seats[s].Kind,
                      s == c.localComputerSeat ? Joueur::KindNetLocal : Joueur::KindRemote);
        // Local seat 1 is the guest's own seat and is played here; the computer's seat is not.
        EXPECT_TRUE(g->PlaysHere(1));
        EXPECT_FALSE(g->PlaysHere(c.localComputerSeat));
    }
}

// A hand that ends with every seat passed; winners lists the seats expected to win, in the order
// the game must list them.
struct BlockedCase {
    std::string name;
    int ownSeat;
    std::array<Hand, 3> hands;  // this program's numbering
    std::vector<int> winners;   // this program's numbering, in list order
    std::string text;
};

class BlockedHand : public JeuNetTest, public ::testing::WithParamInterface<BlockedCase> {};

TEST_P(BlockedHand, LowestScoreThenFewestTilesWinsAndTiesShare) {
    const BlockedCase& c = GetParam();
    auto g = make(c.ownSeat, -1);
    for (int s = 0; s < 3; ++s) Give(g->Seats[s], c.hands[s]);
    // With every seat passed the hand is blocked, and it is scored on the tiles left in each hand.
    g->Passed = {true, true, true};
    g->SeatToMove = 0;
    g->ScoreHandNet(false, true);
    EXPECT_TRUE(g->RoundOver);
    EXPECT_FALSE(g->GameOver);
    EXPECT_EQ(g->Winners, c.winners);
    // The first winner in the list is the one recorded as LastWinner.
    EXPECT_EQ(g->LastWinner, c.winners.front());
    for (int s = 0; s < 3; ++s) {
        const bool won = std::find(c.winners.begin(), c.winners.end(), s) != c.winners.end();
        EXPECT_EQ(g->RoundWins[s], won ? 1 : 0) << "seat " << s;
    }
    EXPECT_EQ(g->RoundText(), c.text);
    EXPECT_TRUE(sent.empty());  // the end of a hand sends nothing
}

// Sums of the tiles left: in the first case Ann 3 and Bob 3 tie below Me's 12. In the second, Me's
// 2+1+1+1 = 5 with two tiles loses to Bob's 5 with one. In the third, Me's 3 beats Bob's 4 even
// though Bob holds fewer tiles. In the fourth, Me and Bob tie at 3 and are listed with host seat
// 0, here Bob, first.
INSTANTIATE_TEST_SUITE_P(
    Scores, BlockedHand,
    ::testing::Values(
        BlockedCase{"seats_0_and_2_tie_seat_1_higher", 1,
                    {Hand{{2, 1}}, Hand{{6, 6}}, Hand{{3, 0}}}, {0, 2},
                    "Ann et Bob have won the round"},
        BlockedCase{"seat_2_ties_seat_1_with_fewer_tiles", 1,
                    {Hand{{6, 5}}, Hand{{2, 1}, {1, 1}}, Hand{{3, 2}}}, {2},
                    "Bob has won the round"},
        BlockedCase{"lower_score_beats_fewer_tiles", 1,
                    {Hand{{6, 6}}, Hand{{1, 0}, {1, 1}}, Hand{{4, 0}}}, {1},
                    "Me has won the round"},
        // A guest at host seat 2 lists a shared hand in the host's seat order (host seat 0 is
        // its local seat 2, host seat 2 its own seat), so it names the same next leader.
        BlockedCase{"guest_lists_winners_in_host_order", 2,
                    {Hand{{6, 6}}, Hand{{3, 0}}, Hand{{2, 1}}}, {2, 1},
                    "Bob et Me have won the round"}),
    [](const auto& info) { return info.param.name; });

// In every case the hand's winner reaches three round wins, and the pigs are the seats left at
// zero wins; after lists Played, PigsGiven, Won and Lost in that order.
struct EndCase {
    std::string name;
    std::array<int, 3> winsBefore;  // round wins before the last hand
    int handWinner;                 // empties its hand
    int result;
    Statistics after;               // from {10, 5, 4, 3}
    std::vector<int> pigs;
    std::string pigText;
    int ownSeat = 1;                // a guest's own seat in the host's numbering
};

class GameEnd : public JeuNetTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(GameEnd, ResultCodeCountersFileAndRequest) {
    const EndCase& c = GetParam();
    auto g = make(c.ownSeat, -1);
    g->SetStatistics(10, 5, 4, 3);
    g->RoundWins = c.winsBefore;
    // Each seat holds the single tile s-0; emptying the winner's hand makes that seat go out.
    for (int s = 0; s < 3; ++s) Give(g->Seats[s], {{s, 0}});
    g->Seats[c.handWinner].ClearHand();
    g->SeatToMove = c.handWinner;
    g->ScoreHandNet(false, false);

    EXPECT_TRUE(g->GameOver);
    EXPECT_EQ(g->Winners, std::vector<int>{c.handWinner});
    EXPECT_EQ(g->Pigs, c.pigs);
    EXPECT_EQ(g->PigText(), c.pigText);
    EXPECT_EQ(g->LastResult, c.result);
    EXPECT_EQ(posted, std::vector<int>{c.result});
    EXPECT_EQ(g->Stats, c.after);
    EXPECT_EQ(ReadStatisticsFile(dir.path() + "/datas.sta"), c.after);
    // The file holds the four counts, each followed by CRLF.
    EXPECT_EQ(dir.read("datas.sta"),
              std::to_string(c.after.Played) + "\r\n" + std::to_string(c.after.PigsGiven) +
                  "\r\n" + std::to_string(c.after.Won) + "\r\n" + std::to_string(c.after.Lost) +
                  "\r\n");
}

// With Me at seat 1: a win with two pigs adds two to PigsGiven and one to Won, and a win with no
// pig still adds one to PigsGiven. Me as a pig adds one to Lost, and a loss without being a pig
// changes only Played.
INSTANTIATE_TEST_SUITE_P(
    Results, GameEnd,
    ::testing::Values(
        EndCase{"won_with_two_pigs", {0, 2, 0}, 1, 0, {11, 7, 5, 3}, {0, 2},
                "Ann et Bob are the pigs!"},
        EndCase{"won_with_one_pig", {1, 2, 0}, 1, 1, {11, 6, 5, 3}, {2}, "Bob is the pig!"},
        EndCase{"won_with_no_pig_still_counts_one", {1, 2, 1}, 1, 1, {11, 6, 5, 3}, {}, ""},
        EndCase{"local_player_is_a_pig", {2, 0, 0}, 0, 3, {11, 5, 4, 4}, {1, 2},
                "Me et Bob are the pigs!"},
        EndCase{"lost_without_being_a_pig", {2, 1, 0}, 0, 2, {11, 5, 4, 3}, {2},
                "Bob is the pig!"},
        // A guest names the pigs in its own seat order, whatever its seat at the host.
        EndCase{"guest_at_host_seat_2_lists_pigs_in_its_order", {0, 2, 0}, 1, 0, {11, 7, 5, 3},
                {0, 2}, "Ann et Bob are the pigs!", 2},
        EndCase{"guest_at_host_seat_0_lists_pigs_in_its_order", {0, 2, 0}, 1, 0, {11, 7, 5, 3},
                {0, 2}, "Ann et Bob are the pigs!", 0}),
    [](const auto& info) { return info.param.name; });

// Counters at the largest count a file line holds stay there: nothing wraps to a negative
// count in the file.
TEST_P(GameEnd, CountersAtTheirLimitStayThere) {
    const EndCase& c = GetParam();
    constexpr int top = std::numeric_limits<int>::max();
    auto g = make(c.ownSeat, -1);
    // Every counter starts at the top value, with PigsGiven one below it.
    g->SetStatistics(top, top - 1, top, top);
    g->RoundWins = c.winsBefore;
    for (int s = 0; s < 3; ++s) Give(g->Seats[s], {{s, 0}});
    g->Seats[c.handWinner].ClearHand();
    g->SeatToMove = c.handWinner;
    g->ScoreHandNet(false, false);

    ASSERT_TRUE(g->GameOver);
    // Cases where PigsGiven rises (after above 5) end at top, including two pigs added from top −
    // 1; the other cases leave it at top − 1.
    const Statistics expect{top, c.after.PigsGiven > 5 ? top : top - 1, top, top};
    EXPECT_EQ(g->Stats, expect);
    EXPECT_EQ(ReadStatisticsFile(dir.path() + "/datas.sta"), expect);
    // A wrapped count would show up as a minus sign in the file.
    EXPECT_EQ(dir.read("datas.sta").find('-'), std::string::npos) << dir.read("datas.sta");
}

// Me, at two wins, holds the lowest tile left (1 against 12 and 10), so this blocked hand gives Me
// a third win and ends the game, posting code 0 as a won game does.
TEST_F(JeuNetTest, AGameEndingOnABlockedHandReportsItsResultToo) {
    auto g = make(1, -1);
    g->RoundWins = {0, 2, 0};
    Give(g->Seats[0], {{6, 6}});
    Give(g->Seats[1], {{1, 0}});
    Give(g->Seats[2], {{5, 5}});
    g->Passed = {true, true, true};
    g->ScoreHandNet(false, true);
    EXPECT_TRUE(g->GameOver);
    EXPECT_EQ(posted, std::vector<int>{0});
    EXPECT_EQ(ReadStatisticsFile(dir.path() + "/datas.sta").Won, 1);
}

TEST_F(JeuNetTest, AStatisticsFileThatCannotBeWrittenIsTold) {
    auto g = make(1, -1);
    std::vector<std::string> warned;
    g->Warn = [&](const std::string& t) { warned.push_back(t); };
    // This folder does not exist inside the program folder, so the write fails and must be
    // reported once through Warn, naming the path.
    g->StatisticsFile = "missing-folder/datas.sta";
    g->RoundWins = {0, 2, 0};
    for (int s = 0; s < 3; ++s) Give(g->Seats[s], {{s, 0}});
    g->Seats[1].ClearHand();
    g->SeatToMove = 1;
    g->ScoreHandNet(false, false);
    EXPECT_TRUE(g->GameOver);
    ASSERT_EQ(warned.size(), 1u);
    EXPECT_NE(warned[0].find("missing-folder/datas.sta"), std::string::npos);
}

// A host game with the computer at seat 2, the chain opened with 6-6.
class HostTurn : public JeuNetTest {
protected:
    void SetUp() override {
        JeuNetTest::SetUp();
        g = make(1, 2);
        // Seat 0 holds no tile with a 6, while Me's 6-2 fits either end of the 6-6.
        Give(g->Seats[0], {{0, 0}, {1, 0}});
        Give(g->Seats[1], {{5, 1}, {6, 2}, {4, 4}});
        g->PlaceDomino(TileMove(6, 6));
    }
    std::unique_ptr<JeuNet> g;
};

TEST_F(HostTurn, TheComputerSendsItsTileAndThenTheNextSeat) {
    Give(g->Seats[2], {{1, 1}, {6, 3}, {2, 0}});
    g->SeatToMove = 2;
    // The computer's tile line goes out before the turn line naming seat 0.
    g->TurnStep();
    ASSERT_EQ(sent.size(), 2u);
    const auto f = Fields(sent[0]);
    ASSERT_EQ(sent[0].substr(0, 2), "2:");
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0], "2");
    EXPECT_EQ(f[1], "1");  // 6-3, the one tile that fits, by its index before the move
    // Both ends are 6, so either end letter is accepted.
    EXPECT_TRUE(f[2] == "d" || f[2] == "g");
    EXPECT_EQ(sent[1], "1:0&");
    EXPECT_EQ(g->SeatToMove, 0);
    EXPECT_EQ(g->Seats[2].HandCount, 2);
    // The tile is stored turned so that its second value, 3, is the one left open.
    EXPECT_EQ(g->Played.back().Tile.Value2, 3);
    EXPECT_TRUE(g->TilePlayed);
}

// Neither 1-1 nor 2-0 fits the 6s, so the computer passes: one pass line with its seat, no turn
// line, and seat 0 is next.
TEST_F(HostTurn, APassSendsThePassAndNoTurn) {
    Give(g->Seats[2], {{1, 1}, {2, 0}});
    g->SeatToMove = 2;
    g->TurnStep();
    EXPECT_EQ(sent, std::vector<std::string>{"3:2&"});
    EXPECT_TRUE(g->Passed[2]);
    EXPECT_TRUE(g->SeatPassed);
    EXPECT_EQ(g->Message, "Bob boude");
    EXPECT_EQ(g->SeatToMove, 0);
}

TEST_F(HostTurn, TheHostsOwnTileGoesOutWhenChosenAndNotBefore) {
    g->SeatToMove = 1;
    // Without a choice, the host's seat only waits; nothing is sent and the turn stays with it.
    g->TurnStep();
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(g->Seats[1].Waiting);
    EXPECT_EQ(g->SeatToMove, 1);
    // Index 1 is 6-2, placed on the left end, so the line carries g and the 2 becomes the left
    // end.
    g->Seats[1].ChosenIndex = 1;
    g->Seats[1].ChosenEnd = LeftEndSide;
    g->Seats[1].Chosen = true;
    g->TurnStep();
    EXPECT_EQ(sent, (std::vector<std::string>{"2:1&1&g&", "1:2&"}));
    EXPECT_EQ(g->Message, "Me plays 6 of 2");
    EXPECT_EQ(g->LeftEnd, 2);
}

TEST_F(HostTurn, AGuestsSeatIsNeverPlayedHere) {
    g->SeatToMove = 0;  // a guest's seat; 0-0 and 1-0 do not fit, which would be a pass
    g->TurnStep();
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(g->Passed[0]);
    EXPECT_EQ(g->SeatToMove, 0);
    EXPECT_EQ(g->Seats[0].HandCount, 2);
}

TEST_F(JeuNetTest, GuestSendsItsMovesWithItsHostSeatAndMovesTheTurnItself) {
    auto g = make(2, -1);
    Give(g->Seats[1], {{3, 3}, {6, 1}});
    g->PlaceDomino(TileMove(6, 6));
    g->SeatToMove = 1;
    g->Seats[1].ChosenIndex = 1;
    g->Seats[1].ChosenEnd = RightEndSide;
    g->Seats[1].Chosen = true;
    g->TurnStep();
    // The guest puts its host seat, 2, on the line with index 1 (6-1) and d for the right end. It
    // sends no turn line and moves play to local seat 2 itself.
    EXPECT_EQ(sent, std::vector<std::string>{"2:2&1&d&"});
    EXPECT_EQ(g->SeatToMove, 2);
    EXPECT_EQ(g->RightEnd, 1);

    sent.clear();
    g->SeatToMove = 1;  // 3-3 fits neither 6 nor 1: the seat passes by itself
    g->TurnStep();
    // A guest's pass line carries no seat.
    EXPECT_EQ(sent, std::vector<std::string>{"3:&"});
    EXPECT_TRUE(g->Passed[1]);
    EXPECT_EQ(g->Message, "Me sulks ");
    EXPECT_EQ(g->SeatToMove, 2);
}

TEST_F(JeuNetTest, ARemoteTileIsCheckedAgainstTurnHandAndEnds) {
    auto g = make(1, 2);
    Give(g->Seats[0], {{6, 1}, {2, 2}, {5, 0}});
    g->PlaceDomino(TileMove(6, 6));
    g->PlaceDomino(TileMove(6, 5, LeftEndSide));  // ends: left 5, right 6
    ASSERT_EQ(g->LeftEnd, 5);
    ASSERT_EQ(g->RightEnd, 6);
    g->SeatToMove = 0;
    // 6-1 on the right-hand 6 is accepted, while the same tile on the left-hand 5 is not.
    EXPECT_TRUE(g->CanApplyRemoteTile(0, 0, RightEndSide));
    EXPECT_FALSE(g->CanApplyRemoteTile(0, 0, LeftEndSide));   // 6-1 on the 5
    EXPECT_TRUE(g->CanApplyRemoteTile(0, 2, LeftEndSide));
    EXPECT_FALSE(g->CanApplyRemoteTile(0, 1, RightEndSide));  // 2-2 fits nowhere
    EXPECT_FALSE(g->CanApplyRemoteTile(0, 3, RightEndSide));  // past the hand
    EXPECT_FALSE(g->CanApplyRemoteTile(0, -1, RightEndSide));
    EXPECT_FALSE(g->CanApplyRemoteTile(2, 0, RightEndSide));  // not to move
    g->SeatToMove = 2;
    EXPECT_FALSE(g->CanApplyRemoteTile(2, 0, RightEndSide));  // the host's computer
    g->SeatToMove = 1;
    EXPECT_FALSE(g->CanApplyRemoteTile(1, 0, RightEndSide));  // the host itself
    g->SeatToMove = 0;
    g->RoundOver = true;
    EXPECT_FALSE(g->CanApplyRemoteTile(0, 0, RightEndSide));

    g->RoundOver = false;
    // 5-0 on the left-hand 5 leaves 0 as the left end and two tiles in Ann's hand.
    g->ApplyRemoteTile(0, 2, LeftEndSide);
    EXPECT_EQ(g->Seats[0].HandCount, 2);
    EXPECT_EQ(g->LeftEnd, 0);
    EXPECT_EQ(g->Message, "Ann plays 5 of 0");
    EXPECT_FALSE(g->Seats[0].Chosen);
}

} // namespace
