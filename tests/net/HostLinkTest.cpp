// The hosting side against scripted guests that speak raw lines over loopback sockets.
#include <gtest/gtest.h>

#include "NetSupport.h"
#include "game/Statistics.h"
#include "platform/ProgramFolder.h"
#include "platform/Random.h"
#include "support/TempFolder.h"

using namespace net;

namespace {

// A headless window that counts how often the host reports an accepted join, so a test can check
// that one join is taken once.
struct CountingWindow : HeadlessGameWindow {
    int joins = 0;
    void JoinAccepted() override { ++joins; }
};

// Fixture with one host listening on loopback and any number of raw guests. Members are built in
// declaration order, so window exists before host takes it by reference, and the guests are
// destroyed before the host.
class HostLink : public ::testing::Test {
protected:
    // Points the program folder at a fresh temporary folder so statistics files land there, and
    // fixes the random seed so each run deals the same hands. The opponents give the seat order
    // the tests rely on: Ann at host seat 0, the host at 1 and the computer at 2.
    void SetUp() override {
        ASSERT_TRUE(dir.ok());
        platform::SetProgramFolderForTests(dir.path());
        platform::SetFixedSeed(1234);
        host.OwnName = "Host";
        host.OwnAddress = "127.0.0.9";
        host.Opponents[0] = {"Net CPU", 3, ""};
        host.Opponents[1] = {"Ann", 1, "127.0.0.1"};
        // The first test expects the game to carry exactly these statistics, and the whole-game
        // test expects their Played count of 2 to become 3.
        window.Stats = {2, 1, 1, 0};
    }
    // Clears the fixed seed so it cannot carry over into other tests.
    void TearDown() override { platform::ClearFixedSeed(); }
    // Passes port 0; guest() reads the port actually in use back through host.Port().
    void listen() { ASSERT_TRUE(host.Listen(0, "127.0.0.1")) << host.LastError(); }
    // Uses EXPECT rather than ASSERT because gtest's fatal assertions only work in functions
    // returning void; a failed connect still marks the test failed.
    RawGuest& guest() {
        // Each guest is held through unique_ptr, so the references handed out stay valid when the
        // vector grows.
        guests.push_back(std::make_unique<RawGuest>());
        EXPECT_TRUE(guests.back()->connectTo(host.Port()));
        return *guests.back();
    }
    // A guest the host may close at once.
    RawGuest& guestMaybeClosed() {
        guests.push_back(std::make_unique<RawGuest>());
        // Starts the connection without waiting for it to succeed, since the host may close it at
        // once and a checked connect would then fail the test.
        guests.back()->socket().connectToHost(QHostAddress::LocalHost,
                                              static_cast<quint16>(host.Port()));
        return *guests.back();
    }
    // The number of lines a raw guest holds once the lines in flight have come.
    std::size_t mark(RawGuest& g) {
        // Lets lines already in flight arrive first, so a later since() does not count them as
        // new.
        Pump(30);
        return g.lines().size();
    }
    // True once the host reports exactly n open connections; false if WaitFor gives up first.
    bool waitConnections(int n) { return WaitFor([&] { return host.ConnectionCount() == n; }); }
    JeuNet& game() { return *window.Game; }
    // New lines of a raw guest since the mark, after the event loop settles.
    std::vector<std::string> since(RawGuest& g, std::size_t mark, int settleMs = 60) {
        Pump(settleMs);
        const auto& all = g.lines();
        // The mark is clamped to the line count, so a mark past the end gives an empty list
        // instead of an iterator beyond end().
        return {all.begin() + static_cast<long>(std::min(mark, all.size())), all.end()};
    }

    TempFolder dir;
    CountingWindow window;
    GameLinkHost host{window};
    std::vector<std::unique_ptr<RawGuest>> guests;
};

TEST_F(HostLink, JoinIsAnsweredByOneLineWithSeatsAndDealAndNoTurn) {
    listen();
    RawGuest& g = guest();
    ASSERT_TRUE(waitConnections(1));
    g.sendLine("8:&");
    ASSERT_TRUE(g.waitLines(1));
    // Waits 200 ms for further lines, so a turn line sent after the start line would be caught.
    const auto lines = since(g, 0, 200);
    ASSERT_EQ(lines.size(), 1u) << "no MsgTurn follows the start line";
    ASSERT_EQ(lines[0].substr(0, 2), "0:");
    const auto f = Fields(lines[0]);
    // The start line holds 51 fields: nine for the seats, as name, address and a number for each
    // host seat in order, then 42 tile values (3 seats × 7 tiles × 2 values).
    ASSERT_EQ(f.size(), 51u);
    // Ann, the host and the computer appear in host seat order, each with the number from its
    // setup entry; the host's own entry carries 0.
    EXPECT_EQ((std::vector<std::string>(f.begin(), f.begin() + 9)),
              (std::vector<std::string>{"Ann", "127.0.0.1", "1", "Host", "127.0.0.9", "0",
                                        "Net CPU", "", "3"}));
    EXPECT_EQ(window.joins, 1);
    EXPECT_EQ(window.GamesStarted, 1);
    ASSERT_TRUE(window.Game);
    // The computer sits at host seat 2 and is played on the host's side.
    EXPECT_EQ(game().ComputerSeat, 2);
    EXPECT_EQ(game().Seats[2].Kind, Joueur::KindNetLocal);
    EXPECT_EQ(game().Stats, (Statistics{2, 1, 1, 0}));

    // The deal on the line is the host's hands before the opening double left one of them.
    ASSERT_EQ(game().PlayedCount(), 1);
    // One tile is already on the table by the time the join is answered, and it came out of one
    // seat's dealt hand.
    const Domino lead = game().Played[0].Tile;
    for (int s = 0; s < 3; ++s) {
        std::vector<std::pair<int, int>> dealt, held;
        for (int i = 0; i < 7; ++i) {
            // Seat s's tiles start at field 9 + 14s, with two values per tile; for seat 1, tile 2,
            // that is fields 27 and 28.
            const int a = std::stoi(f[9 + s * 14 + i * 2]), b = std::stoi(f[10 + s * 14 + i * 2]);
            // The lead tile is left out, so each seat's remaining dealt tiles must match its hand
            // in the same order.
            if (!(a == lead.Value1 && b == lead.Value2)) dealt.emplace_back(a, b);
        }
        for (int i = 0; i < game().Seats[s].HandCount; ++i)
            held.emplace_back(game().Seats[s].Hand[i].Value1, game().Seats[s].Hand[i].Value2);
        EXPECT_EQ(dealt, held) << "seat " << s;
    }
}

TEST_F(HostLink, WithTheComputerSeatASecondConnectionIsClosedAndTheFirstStillJoins) {
    listen();
    RawGuest& a = guest();
    ASSERT_TRUE(waitConnections(1));
    a.sendLine("8:&");
    ASSERT_TRUE(a.waitLines(1));
    EXPECT_EQ(a.lines()[0].substr(0, 2), "0:");
    // The one guest's place is taken: a second connection is closed at once.
    RawGuest& b = guestMaybeClosed();
    // The host must be seen closing the second socket, while the first stays open and remains the
    // one connection.
    EXPECT_TRUE(WaitFor([&] { return b.closed(); }));
    ASSERT_TRUE(waitConnections(1));
    EXPECT_FALSE(a.closed());
}

// A join after a game starts the next one, but never over a game the window is dropping
// (lost by time, stopped, a guest gone): that one is over for good.
TEST_F(HostLink, AJoinStartsNoGameOverAGameTheWindowDrops) {
    listen();
    RawGuest& g = guest();
    g.sendLine("8:&");
    ASSERT_TRUE(WaitFor([&] { return window.GamesStarted == 1; }));
    // Marks the current game finished and the window as dropping it, which is the case the next
    // join must not restart.
    game().GameOver = true;
    window.Dropping = true;
    // Refused is read before the join, so the wait below looks for exactly one more refusal.
    const int refused = host.Counts().Refused;
    g.sendLine("8:&");
    ASSERT_TRUE(WaitFor([&] { return host.Counts().Refused == refused + 1; }));
    EXPECT_EQ(window.GamesStarted, 1);
    // Once the window no longer drops the game, the same join line starts game two.
    window.Dropping = false;
    g.sendLine("8:&");
    EXPECT_TRUE(WaitFor([&] { return window.GamesStarted == 2; }));
}

TEST_F(HostLink, LinesBeforeTheJoinChangeNothing) {
    listen();
    RawGuest& g = guest();
    ASSERT_TRUE(waitConnections(1));
    // Five lines arrive before any join: a tile, a pass, a next-hand request, a chat, and a tile
    // line with a single field. The host is expected to count four as refused and one as
    // malformed, answer none of them and start no game.
    g.send("2:0&0&d&\r\n3:&\r\n7:&\r\n9:0&hi&\r\n2:9&\r\n");
    ASSERT_TRUE(WaitFor([&] { return host.Counts().Refused == 4 && host.Counts().Malformed == 1; }));
    EXPECT_FALSE(window.Game);
    EXPECT_TRUE(since(g, 0).empty());
    g.sendLine("8:&");
    ASSERT_TRUE(g.waitLines(1));
    EXPECT_TRUE(window.Game);
}

// A whole game against one scripted guest at host seat 0; the host's own seat and its
// computer are played through the game loop's ticks.
TEST_F(HostLink, AScriptedGuestPlaysAWholeGame) {
    listen();
    RawGuest& g = guest();
    ASSERT_TRUE(waitConnections(1));
    g.sendLine("8:&");
    ASSERT_TRUE(g.waitLines(1));
    SideDriver driver{window};
    int guestTiles = 0, hands = 0, restarts = 0;

    // The step cap keeps a stuck game from looping forever. Each step pumps the event loop once
    // and then acts for whoever is due.
    for (int step = 0; step < 20000 && !game().GameOver; ++step) {
        Pump(1);
        JeuNet& h = game();
        // Checked before the plain round-over case: once every seat has won a hand, a join rather
        // than a next-hand request starts the next game, and it is answered by a single start
        // line.
        if (h.RoundOver && h.AllSeatsWon) {
            // Every seat has won a hand: the guest's button asks for a new game.
            const std::size_t mark = this->mark(g);
            g.sendLine("8:&");
            ASSERT_TRUE(WaitFor([&] { return g.lines().size() >= mark + 1; }));
            const auto reply = since(g, mark);
            ASSERT_EQ(reply.size(), 1u);
            EXPECT_EQ(reply[0].substr(0, 2), "0:");
            ++restarts;
            continue;
        }
        if (h.RoundOver) {
            // The guest asks for the next hand: the deal comes, then the seat to lead.
            const std::size_t mark = this->mark(g);
            g.sendLine("7:&");
            // A next-hand request gets exactly two lines: a deal of 42 tile values and a turn line
            // naming the seat to lead.
            ASSERT_TRUE(WaitFor([&] { return g.lines().size() >= mark + 2; }));
            const auto reply = since(g, mark);
            ASSERT_EQ(reply.size(), 2u) << ::testing::PrintToString(reply) << " all "
                                        << ::testing::PrintToString(g.lines()) << " step " << step;
            EXPECT_EQ(reply[0].substr(0, 2), "7:");
            EXPECT_EQ(Fields(reply[0]).size(), 42u);
            EXPECT_EQ(reply[1], "1:" + std::to_string(game().SeatToMove) + "&");
            EXPECT_FALSE(game().RoundOver);
            ++hands;
            continue;
        }
        // Seats 1 and 2 are the host's own seat and its computer; the driver plays both through
        // ticks.
        if (h.SeatToMove != 0) {
            driver.tick();
            continue;
        }
        int index = 0, end = 0;
        const std::size_t mark = this->mark(g);
        const int played = h.PlayedCount();
        // LegalMove fills index and end with a tile of seat 0 and the end it fits; false means
        // seat 0 must pass.
        if (LegalMove(h, 0, index, end)) {
            g.sendLine(TilePlayedLine(0, index, end));
            ASSERT_TRUE(WaitFor([&] { return game().PlayedCount() == played + 1; }));
            const auto reply = since(g, mark);
            // A move that ends the hand gets no reply. Otherwise the guest only hears that seat 1
            // is next, and its own move is not sent back.
            if (game().RoundOver) {
                EXPECT_TRUE(reply.empty());
            } else {
                ASSERT_EQ(reply, std::vector<std::string>{"1:1&"});
            }
            ++guestTiles;
        } else {
            g.sendLine("3:&");
            ASSERT_TRUE(WaitFor([&] { return game().Passed[0]; }));
            EXPECT_TRUE(since(g, mark).empty()) << "a pass is followed by no MsgTurn";
            // After seat 0 passes, play moves to seat 1 unless the pass ended the hand.
            EXPECT_EQ(game().SeatToMove == 1 || game().RoundOver, true);
        }
    }
    ASSERT_TRUE(game().GameOver);
    EXPECT_GT(guestTiles, 0);
    EXPECT_GT(hands, 0);
    // The host's own moves and its computer's went out as lines of seats 1 and 2 only.
    for (const std::string& line : g.withCode('2')) {
        const auto f = Fields(line);
        ASSERT_EQ(f.size(), 3u);
        EXPECT_TRUE(f[0] == "1" || f[0] == "2") << line;
    }
    // Pass lines reaching the guest name only seat 1 or seat 2.
    for (const std::string& line : g.withCode('3')) EXPECT_TRUE(line == "3:1&" || line == "3:2&");
    // The result: posted once and written to the statistics file.
    ASSERT_EQ(window.Results.size(), 1u);
    // Statistics started at Played 2 in SetUp, and the one finished game makes it 3, both in the
    // file and in the game.
    const Statistics s = ReadStatisticsFile(dir.path() + "/datas.sta");
    EXPECT_EQ(s.Played, 3);
    EXPECT_EQ(s, game().Stats);
    // The first join, plus one game for each restart join.
    EXPECT_EQ(window.GamesStarted, 1 + restarts);
}

TEST_F(HostLink, MovesThatDoNotFitTheGameAreRefusedAndChangeNothing) {
    listen();
    RawGuest& g = guest();
    ASSERT_TRUE(waitConnections(1));
    g.sendLine("8:&");
    ASSERT_TRUE(g.waitLines(1));
    SideDriver driver{window};
    // Ticks the host side until seat 0 is to move in a live hand, so every bad line below arrives
    // on the guest's own turn.
    ASSERT_TRUE(WaitFor([&] {
        if (game().SeatToMove != 0) driver.tick();
        return game().SeatToMove == 0 && !game().RoundOver;
    }));
    // A snapshot of the table, compared once the bad lines have been handled.
    const TableState before = StateOf(game());
    const int hand = game().Seats[0].HandCount;
    std::string bad;
    bad += TilePlayedLine(2, 0, RightEndSide) + "\r\n";          // the computer's seat
    bad += TilePlayedLine(1, 0, RightEndSide) + "\r\n";          // the host's seat
    bad += "2:0&" + std::to_string(hand) + "&d&\r\n";            // past the hand
    // For each tile of seat 0, every end it does not fit is tried, so a tile that fits neither end
    // adds two lines.
    for (int i = 0; i < hand; ++i) {
        const Domino& d = game().Seats[0].Hand[i];
        if (!d.Fits(game().RightEnd)) bad += TilePlayedLine(0, i, RightEndSide) + "\r\n";
        if (!d.Fits(game().LeftEnd)) bad += TilePlayedLine(0, i, LeftEndSide) + "\r\n";
    }
    bad += "7:&\r\n8:&\r\n9:1&I am the host&\r\n";             // mid-hand deal and join; a false name
    const std::size_t mark = this->mark(g);
    const auto dropped = [&] { return host.Counts().Refused + host.Counts().Malformed; };
    const int before0 = dropped();
    // Each bad line is expected to be dropped exactly once, as refused or as malformed, so the
    // wait counts the lines sent.
    const int expected = static_cast<int>(SplitLines(bad).size());
    g.send(bad);
    ASSERT_TRUE(WaitFor([&] { return dropped() == before0 + expected; }));
    // Nothing on the table moved, no reply went out, no chat showed and no second game started.
    EXPECT_EQ(StateOf(game()), before);
    EXPECT_TRUE(since(g, mark).empty());
    EXPECT_TRUE(window.Chat.empty());
    EXPECT_EQ(window.GamesStarted, 1);
}

TEST_F(HostLink, TwoGuestsHaveEachOthersLinesPassedOnAndNotTheirOwn) {
    // With no computer, both seats other than the host's go to guests.
    host.PlayWithCpu = false;
    host.Opponents[0] = {"Bob", 1, "127.0.0.1"};  // host seat 2
    host.Opponents[1] = {"Ann", 1, "127.0.0.1"};  // host seat 0
    listen();
    RawGuest& a = guest();
    ASSERT_TRUE(waitConnections(1));
    a.sendLine("8:&");
    Pump(100);
    // While only one of the two guests is connected, its join gets no answer.
    EXPECT_TRUE(a.lines().empty()) << "a join with one guest of two is ignored";
    RawGuest& b = guest();
    ASSERT_TRUE(waitConnections(2));
    b.sendLine("8:&");
    ASSERT_TRUE(a.waitLines(1) && b.waitLines(1));
    RawGuest& c = guestMaybeClosed();
    EXPECT_TRUE(WaitFor([&] { return c.closed(); })) << "a third guest has no seat";
    // Both guests receive the same start line.
    EXPECT_EQ(a.lines()[0], b.lines()[0]);
    EXPECT_EQ(game().ComputerSeat, -1);

    // A plays seat 0 and B seat 2; the host's own seat is played by ticks.
    SideDriver driver{window};
    bool checkedTile = false, checkedPass = false, checkedBinding = false;
    // Loops until a tile, a pass and the seat binding have each been checked, with a step cap
    // against a stuck game.
    for (int step = 0; step < 5000 && !(checkedTile && checkedPass && checkedBinding); ++step) {
        Pump(1);
        JeuNet& h = game();
        if (h.RoundOver) {
            if (h.GameOver) break;
            // Only A asks for the next hand; the host must then send B its two lines, the deal and
            // the turn.
            const std::size_t mark = this->mark(b);
            a.sendLine("7:&");
            ASSERT_TRUE(WaitFor([&] { return b.lines().size() >= mark + 2; }));
            continue;
        }
        if (h.SeatToMove == 1) {
            driver.tick();
            continue;
        }
        const int seat = h.SeatToMove;
        RawGuest& mover = seat == 0 ? a : b;
        RawGuest& other = seat == 0 ? b : a;
        // Runs once, after a tile has been played, at a turn of seat 2: A's line for seat 2 must
        // be refused and leave seat 2 to move.
        if (!checkedBinding && checkedTile && seat == 2) {
            // A has moved for seat 0: it may not move for seat 2.
            int index = 0, end = 0;
            const int refused = host.Counts().Refused;
            if (LegalMove(h, 2, index, end)) a.sendLine(TilePlayedLine(2, index, end));
            else a.sendLine("3:&");
            ASSERT_TRUE(WaitFor([&] { return host.Counts().Refused == refused + 1; }));
            EXPECT_EQ(game().SeatToMove, 2);
            checkedBinding = true;
        }
        // Marks both guests before the move, so each sees only its own new lines.
        const std::size_t markMover = mark(mover), markOther = mark(other);
        int index = 0, end = 0;
        if (LegalMove(h, seat, index, end)) {
            const int played = h.PlayedCount();
            mover.sendLine(TilePlayedLine(seat, index, end));
            ASSERT_TRUE(WaitFor([&] { return game().PlayedCount() == played + 1; }));
            const auto toOther = since(other, markOther);
            // No settling time is needed here, because since() for the other guest has just pumped
            // the loop.
            const auto toMover = since(mover, markMover, 0);
            ASSERT_GE(toOther.size(), 1u);
            // The other guest gets the move first, in the same form the mover sent it.
            EXPECT_EQ(toOther[0], TilePlayedLine(seat, index, end));
            if (!game().RoundOver) {
                const std::string turn = "1:" + std::to_string(game().SeatToMove) + "&";
                // The mover hears only the turn line; the other guest hears the move and then the
                // turn.
                EXPECT_EQ(toMover, std::vector<std::string>{turn});
                EXPECT_EQ(toOther, (std::vector<std::string>{TilePlayedLine(seat, index, end), turn}));
            }
            checkedTile = true;
        } else {
            mover.sendLine("3:&");
            ASSERT_TRUE(WaitFor([&] { return game().Passed[seat]; }));
            // A pass is relayed to the other guest with the seat filled in, while the mover hears
            // nothing.
            EXPECT_EQ(since(other, markOther), std::vector<std::string>{"3:" + std::to_string(seat) + "&"});
            EXPECT_TRUE(since(mover, markMover, 0).empty());
            checkedPass = true;
        }
    }
    // A pass may not come up within the loop, so only the tile and the binding checks are
    // required.
    EXPECT_TRUE(checkedTile);
    EXPECT_TRUE(checkedBinding);

    // Chat from A reaches the host's window and B, not A.
    const std::size_t markA = mark(a), markB = mark(b);
    a.sendLine("9:0&hello: there&");
    ASSERT_TRUE(WaitFor([&] { return !window.Chat.empty(); }));
    // The window shows the sender's seat name before the text, with the colon inside the text
    // kept, while B gets A's line unchanged.
    EXPECT_EQ(window.Chat.back(), "Ann: hello: there");
    EXPECT_EQ(since(b, markB), std::vector<std::string>{"9:0&hello: there&"});
    EXPECT_TRUE(since(a, markA, 0).empty());
}

// One way a guest's leaving is met: name labels the test, localAbandon is set on the window before
// the drop, and status is the text the window must show afterwards.
struct DropCase {
    std::string name;
    bool localAbandon;
    std::string status;
};

class HostDrop : public HostLink, public ::testing::WithParamInterface<DropCase> {};

TEST_P(HostDrop, AGuestLeavingMidHandEndsTheGameAndTheHostGoesOn) {
    listen();
    RawGuest& g = guest();
    ASSERT_TRUE(waitConnections(1));
    g.sendLine("8:&");
    ASSERT_TRUE(g.waitLines(1));
    SideDriver driver{window};
    // A few ticks put the hand under way before the guest leaves.
    for (int i = 0; i < 5; ++i) driver.tick();
    ASSERT_FALSE(game().GameOver);
    window.LocalAbandonFlag = GetParam().localAbandon;
    // Aborting the socket lets the host see the guest gone at once.
    g.socket().abort();
    ASSERT_TRUE(WaitFor([&] { return game().GameOver; }));
    EXPECT_TRUE(window.GameAborted);
    EXPECT_EQ(window.Status, GetParam().status);
    EXPECT_TRUE(window.Results.empty()) << "an aborted game posts no result of its own";

    // The host still listens; a new guest can start a new game.
    ASSERT_TRUE(WaitFor([&] { return host.ConnectionCount() == 0; }));
    RawGuest& next = guest();
    ASSERT_TRUE(waitConnections(1));
    next.sendLine("8:&");
    ASSERT_TRUE(next.waitLines(1));
    EXPECT_EQ(window.GamesStarted, 2);
    EXPECT_FALSE(game().GameOver);
}

// Each case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    Drops, HostDrop,
    ::testing::Values(DropCase{"guest_left", false, "One of the players have left the game."},
                      DropCase{"host_abandoned_first", true, ""}),
    [](const auto& info) { return info.param.name; });

} // namespace
