// The moments around the end of a turn and of a hand in a network game, each set exactly:
// the turn clock running out right after the local move is handed over or played, or the
// game won; a peer's line already in the socket when the clock runs out; a peer's move
// between the guest's "Next round" request and the deal; an opponent's picture that comes
// after its game has gone.
#include <QBuffer>
#include <QImage>
#include <QTest>
#include <QThread>

#include "ScriptedHost.h"
#include "client/ScriptedUser.h"

namespace {

// The main window as the host of a game with its computer seat, whose guest "Guesty" the
// test speaks for line by line.
class ScriptedGuest {
public:
    explicit ScriptedGuest(LobbyWindows& w) : w_(w) {}

    bool Start() {
        client::TForm1& main = w_.main();
        ListenOnAPortChosenWhenListening();
        if (!main.ServerEntameJeu({net::LobbySlot{"CPU", 3, ""}, net::LobbySlot{"Guesty", 1, "127.0.0.1"}},
                                  "127.0.0.1"))
            return false;
        if (!guest_.connectTo(w_.HostPort())) return false;
        guest_.sendLine("8:&");
        return guest_.waitLines(1) &&
               WaitFor([&] { return dynamic_cast<net::JeuNet*>(main.CurrentGame.get()) && main.Timer1->isActive(); });
    }
    RawPipe& Pipe() { return guest_; }

private:
    LobbyWindows& w_;
    RawGuest guest_;
};

// One network game of the main window, as a guest (its host scripted) or as the host (its
// guest scripted).
struct NetworkSide {
    NetworkSide(LobbyWindows& w, bool asHost) : w(w), asHost(asHost), host(w.main()), guest(w) {}

    bool Start() { return asHost ? guest.Start() : host.Start(); }
    net::JeuNet* game() { return dynamic_cast<net::JeuNet*>(w.main().CurrentGame.get()); }
    RawPipe& Peer() { return asHost ? guest.Pipe() : host.Pipe(); }

    // The local seat's turn comes with these tiles in hand (the first fits the chain): on a
    // guest after the computer's pass, on the host at once. Waits until the window's tick has
    // asked for the move and started the clock.
    bool LocalTurnWith(bool lastTile) {
        net::JeuNet& g = *game();
        const int end = g.RightEnd;
        const int other = end == 3 ? 4 : 3;
        if (lastTile) GiveHand(g.Seats[1], {{end, other}});
        else GiveHand(g.Seats[1], {{end, other}, {other, other}});
        if (asHost) g.SeatToMove = 1;
        else host.Send(net::HostPassLine(2));
        return WaitFor([&] {
            return game() && game()->SeatToMove == 1 && game()->Seats[1].Waiting && w.main().TimeUp->isActive();
        });
    }

    LobbyWindows& w;
    bool asHost;
    ScriptedHost host;
    ScriptedGuest guest;
};

std::string Role(bool asHost) { return asHost ? "the host" : "a guest"; }

QByteArray SmallJpeg(int side) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

} // namespace

// The local move handed over in time is never lost by time, whatever moment the clock picks
// to run out around it: right after the mouse hands the move over (before the tick plays it),
// right after the tick that played it, and when that move won the game. The game goes on or
// ends with its one result; no abandon, no box.
TEST(TurnEnds, AMoveHandedOverInTimeIsNeverLostByTime) {
    enum class Moment { RightAfterTheHandOver, RightAfterTheTickThatPlayedIt };
    const struct {
        bool asHost;
        Moment moment;
        bool wins;
    } cases[] = {
        {false, Moment::RightAfterTheHandOver, false}, {false, Moment::RightAfterTheTickThatPlayedIt, false},
        {false, Moment::RightAfterTheHandOver, true},  {false, Moment::RightAfterTheTickThatPlayedIt, true},
        {true, Moment::RightAfterTheHandOver, false},  {true, Moment::RightAfterTheTickThatPlayedIt, false},
        {true, Moment::RightAfterTheHandOver, true},   {true, Moment::RightAfterTheTickThatPlayedIt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Role(c.asHost) + (c.moment == Moment::RightAfterTheHandOver ? ", right after the hand-over"
                                                                                  : ", right after the tick") +
                     (c.wins ? ", the move wins the game" : ""));
        LobbyWindows w(c.asHost ? "Hosty" : "Anna", c.asHost ? 1 : 0);
        client::AppSettings().CpuSpeed = 12;
        platform::SetFixedSeed(7);
        client::TForm1& main = w.main();
        NetworkSide side(w, c.asHost);
        ASSERT_TRUE(side.Start());
        // Two hands won already: the local seat's last tile wins the game, both others pigs.
        if (c.wins) side.game()->RoundWins = {0, 2, 0};
        ASSERT_TRUE(side.LocalTurnWith(c.wins));
        const std::size_t tilesSent = side.Peer().withCode('2').size();
        const int inHand = side.game()->Seats[1].HandCount;

        ScriptedUser user{main};
        ASSERT_TRUE(user.playOnce());
        const auto played = [&] { return side.game() && side.game()->Seats[1].HandCount < inHand; };
        if (c.moment == Moment::RightAfterTheTickThatPlayedIt) ASSERT_TRUE(WaitFor(played));
        else ASSERT_FALSE(played()) << "the tick has not played it yet";
        // The clock runs out at this very moment: its handler runs as its timer calls it.
        EXPECT_FALSE(main.TimeUp->isActive()) << "the move stopped the clock";
        main.TimeUpTimer();

        ASSERT_TRUE(WaitFor([&] { return played() && side.Peer().withCode('2').size() > tilesSent; }))
            << "the move is played and sent";
        Pump(300);
        EXPECT_EQ(Count(w.windows.messages.texts, LostByTime), 0);
        EXPECT_FALSE(main.GameAborted);
        ASSERT_TRUE(side.game());
        EXPECT_EQ(side.game()->GameOver, c.wins);
        EXPECT_FALSE(main.TimeUp->isActive());
        if (c.wins) {
            ASSERT_TRUE(WaitFor([&] { return w.site.Count("08") >= 1; }));
            Pump(100);
            const auto results = w.site.Of("08");
            ASSERT_EQ(results.size(), 1u);
            EXPECT_EQ(results[0].key("wres"), "0") << "the win, and no abandon";
        } else {
            EXPECT_EQ(w.site.Count("08"), 0u);
        }
    }
}

// A start line (to a guest) or a join line (to the host) that is already in the window's
// socket when the local player's clock runs out is never read under the lost-by-time box:
// the lost game's link is closed first, and the game is dropped with nothing after it.
TEST(TurnEnds, ALineReadUnderTheLostByTimeBoxStartsNoGame) {
    for (bool asHost : {false, true}) {
        SCOPED_TRACE(Role(asHost));
        LobbyWindows w(asHost ? "Hosty" : "Anna", asHost ? 1 : 0);
        client::AppSettings().CpuSpeed = 12;
        platform::SetFixedSeed(7);
        client::TForm1& main = w.main();
        NetworkSide side(w, asHost);
        ASSERT_TRUE(side.Start());
        ASSERT_TRUE(side.LocalTurnWith(false));

        // The peer's line is written first: it waits in the window's socket, unread, when the
        // clock runs out.
        if (asHost) side.Peer().sendLine("8:&");
        else
            side.Peer().sendLine(net::StartGameLine({"Anna", "Hosty", "CPU"}, {"127.0.0.1", "127.0.0.9", ""},
                                                    {"1", "0", "3"}, ScriptedHost::Deal()));
        QThread::msleep(50);
        // The clock runs out; its box stays open half a second, the event loop running under it.
        w.windows.messages.RunEventLoopWhileOpen(500);
        main.TimeUpTimer();
        w.windows.messages.AnswerAtOnce();

        EXPECT_EQ(Count(w.windows.messages.texts, LostByTime), 1);
        ASSERT_TRUE(WaitFor([&] { return !main.CurrentGame; })) << "the lost game is dropped";
        Pump(300);
        EXPECT_FALSE(main.CurrentGame) << "no game follows it";
        EXPECT_TRUE(WaitFor([&] { return side.Peer().closed(); }));
        EXPECT_EQ(side.Peer().withCode('0').size(), asHost ? 1u : 0u) << "one start line, the first game's";
        const auto results = w.site.Of("08");
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].key("wres"), "5");
    }
}

// From the guest's "Next round" request until the deal that answers it, the finished hand
// takes no turn, tile or pass line: it is scored once, and the deal then comes as asked.
TEST(TurnEnds, AFinishedHandTakesNoMoveBetweenNextRoundAndTheDeal) {
    const struct {
        bool blocked;  // the hand ended by three passes, else by the guest's last tile
        std::function<std::string(const net::JeuNet&)> line;
        const char* name;
    } cases[] = {
        {true, [](const net::JeuNet&) { return net::HostPassLine(2); }, "the computer passes again"},
        {true, [](const net::JeuNet&) { return net::TurnLine(0); }, "the turn goes to the guest"},
        {false,
         [](const net::JeuNet& g) {
             // The host's 6-5 (its first tile after its double) where a six is open.
             return net::TilePlayedLine(1, 0, g.RightEnd == 6 ? RightEndSide : LeftEndSide);
         },
         "the host plays a tile"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LobbyWindows w;
        client::AppSettings().CpuSpeed = 12;
        client::TForm1& main = w.main();
        ScriptedHost host(main);
        ASSERT_TRUE(host.Start());
        if (c.blocked) {
            ASSERT_TRUE(host.ToTheHostsPass());
            host.HostPasses();
        } else {
            GiveHand(host.game()->Seats[1], {{6, 3}});
            host.Send(net::HostPassLine(2));
            ASSERT_TRUE(WaitFor([&] { return host.game()->Seats[1].Waiting; }));
            ScriptedUser user{main};
            ASSERT_TRUE(user.playOnce());
        }
        ASSERT_TRUE(ResultShownOnTheGuest(main, host));
        QTest::mouseClick(main.Button1, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return host.HandRequests() == 1; }));

        net::JeuNet& g = *host.game();
        const TableState table = StateOf(g);
        const auto wins = g.RoundWins;
        const auto passed = g.Passed;
        const net::LineCounts before = main.GameGuest->Counts();
        // The host's line comes after the request and before the deal.
        host.Send(c.line(g));
        ASSERT_TRUE(WaitFor([&] {
            const net::LineCounts& n = main.GameGuest->Counts();
            return n.Handled + n.Refused > before.Handled + before.Refused;
        }));
        EXPECT_EQ(main.GameGuest->Counts().Refused, before.Refused + 1);
        EXPECT_TRUE(StateOf(g) == table);
        EXPECT_EQ(g.RoundWins, wins) << "the hand is scored once";
        EXPECT_EQ(g.Passed, passed);
        EXPECT_FALSE(g.GameOver);

        host.Send(net::DealLine(ScriptedHost::Deal()));
        ASSERT_TRUE(WaitFor([&] { return g.RoundsDealt == 2; }));
        EXPECT_FALSE(g.RoundOver);
        EXPECT_EQ(g.RoundWins, wins);
        EXPECT_TRUE(main.Timer1->isActive());
    }
}

// The opponents' pictures asked for at a guest's game start come after that game has gone:
// dropped (its host left) or replaced by a local game. They land on no other game: the
// local game keeps its own seats' pictures.
TEST(TurnEnds, AnOpponentsPictureThatComesAfterItsGameLandsOnNoOtherGame) {
    constexpr int Side = 40;
    for (bool dropped : {true, false}) {
        SCOPED_TRACE(dropped ? "the host left, then a local game" : "a local game replaces it");
        LobbyWindows w;
        client::AppSettings().CpuSpeed = 12;
        client::TForm1& main = w.main();
        w.site.HoldCodes({"<none>"});
        w.site.Queue("<none>", SmallJpeg(Side).toStdString());
        w.site.Queue("<none>", SmallJpeg(Side).toStdString());
        ScriptedHost host(main);
        ASSERT_TRUE(host.Start());
        ASSERT_TRUE(WaitFor([&] { return w.site.Held() == 2; })) << "both pictures asked for, not yet sent";

        if (dropped) {
            host.Leave();
            ASSERT_TRUE(WaitFor([&] { return !main.CurrentGame; }));
        }
        main.NouvellePartieLocal();  // with the game running: "Do you really want to stop the game ?" Yes
        ASSERT_TRUE(main.CurrentGame && !main.CurrentGame->IsNetworkGame);
        auto* view = dynamic_cast<TableView*>(main.CurrentGame->View());
        ASSERT_NE(view, nullptr);
        const auto width = [&](int seat) { return view->SeatPictures[seat] ? view->SeatPictures[seat]->Width() : -1; };
        const int before[3] = {width(0), -1, width(2)};
        ASSERT_NE(before[0], Side);
        ASSERT_NE(before[2], Side);

        // The site answers now.
        w.site.Release();
        Pump(500);
        EXPECT_EQ(width(0), before[0]);
        EXPECT_EQ(width(2), before[2]);
    }
}
