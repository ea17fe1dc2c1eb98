// Every way a game ends, as the main window shows it through its own timers: a game that
// ends with no pig, a host that drops its game, a hand dealt on another guest's request,
// a game every seat has won a round of, and the question "Do you really want to stop the
// game ?" while the game changes under it.
#include <QFile>
#include <QImage>
#include <QTest>

#include "ScriptedHost.h"
#include "client/ScriptedUser.h"
#include "client/VueInfoJeu.h"
#include "game/GameFixtures.h"
#include "game/Statistics.h"
#include "platform/Bitmap.h"
#include "support/JpegFiles.h"

namespace {

const std::string GameIsOver = " The game is over. Click on New Game to begin another.";
const std::string StopQuestion = "Do you really want to stop the game ?";

// A round that ends on the next turn step of seat 2 (a computer seat with no tile for the
// ends): three passes in a row, seats 0 and 2 tie and share it.
void BlockOnSeat2(Jeu& g) {
    GiveHand(g.Seats[0], {{1, 0}});
    GiveHand(g.Seats[1], {{3, 2}});
    GiveHand(g.Seats[2], {{0, 1}});
    g.LeftEnd = g.RightEnd = 6;
    g.Passed = {true, true, false};
    g.SeatToMove = 2;
}

} // namespace

// A shared round that takes a seat to three wins after every seat has won one ends the game
// with no pig. It ends as any game does: no next-round button, no clock, the game-over
// status, and on a guest exactly one result.
TEST(GameEnds, AGameThatEndsWithNoPigEndsAsAnyOther) {
    for (bool guest : {false, true}) {
        SCOPED_TRACE(guest ? "a guest" : "a local game");
        LobbyWindows w;
        client::AppSettings().CpuSpeed = 12;
        client::TForm1& main = w.main();
        main.TimeUp->setInterval(200);
        ScriptedHost host(main);
        if (guest) {
            ASSERT_TRUE(host.Start());
            ASSERT_TRUE(host.ToTheHostsPass());
            // Before this hand: the computer none, the guest two, the host one.
            host.game()->RoundWins = {0, 2, 1};
            host.HostPasses();
        } else {
            main.NouvellePartieLocal();
            main.CurrentGame->RoundWins = {2, 1, 0};
            BlockOnSeat2(*main.CurrentGame);
        }
        // The window's own timer plays the step and shows the result.
        ASSERT_TRUE(WaitFor([&] { return main.CurrentGame && main.CurrentGame->GameOver && !main.Timer1->isActive(); }));
        const Jeu& g = *main.CurrentGame;
        EXPECT_TRUE(g.Pigs.empty());
        EXPECT_TRUE(g.AllSeatsWon);
        Pump(700);  // more than three turn clocks
        EXPECT_EQ(main.StatusBar1->currentMessage().toStdString(), GameIsOver);
        EXPECT_TRUE(main.Button1->isHidden());
        EXPECT_FALSE(main.TimeUp->isActive());
        EXPECT_EQ(Count(w.windows.messages.texts, LostByTime), 0);
        const auto log = client::AppForms().Form4->Memo1->toPlainText().toStdString();
        EXPECT_NE(log.find(" have won the round"), std::string::npos) << log;
        if (guest) {
            ASSERT_TRUE(WaitFor([&] { return w.site.Count("08") >= 1; }));
            Pump(200);
            ASSERT_EQ(w.site.Count("08"), 1u);
            EXPECT_EQ(w.site.Of("08")[0].key("wres"), "1");  // the guest won, nobody is the pig
        } else {
            EXPECT_EQ(w.site.Count("08"), 0u);
        }
        // Nothing starts from the button's handler either.
        const Jeu* same = main.CurrentGame.get();
        main.Button1Click();
        EXPECT_EQ(main.CurrentGame.get(), same);
        EXPECT_FALSE(main.Timer1->isActive());
    }
}

// A guest's statistics file that cannot be written is told once the game has ended, in the
// player's language, after the result; the game log holds no line about it.
TEST(GameEnds, AGuestsUnwritableStatisticsFileIsToldAfterTheGame) {
    LobbyWindows w;
    client::AppSettings().CpuSpeed = 12;
    client::TForm1& main = w.main();
    client::AppSettings().StatsFilePath = w.windows.folder.path() + "/no-such-folder/datas.sta";
    ScriptedHost host(main);
    ASSERT_TRUE(host.Start());
    ASSERT_TRUE(host.ToTheHostsPass());
    host.game()->RoundWins = {0, 2, 1};
    const std::string told = "The statistics file could not be written.";
    bool overWhenTold = false;
    w.windows.messages.RunEventLoopWhileOpen(0, [&] {
        if (!w.windows.messages.texts.empty() && w.windows.messages.texts.back() == told)
            overWhenTold = main.CurrentGame && main.CurrentGame->GameOver;
    });
    host.HostPasses();
    ASSERT_TRUE(WaitFor([&] { return Count(w.windows.messages.texts, told) > 0; }));
    Pump(200);
    EXPECT_EQ(Count(w.windows.messages.texts, told), 1);
    EXPECT_TRUE(overWhenTold);
    EXPECT_EQ(main.StatusBar1->currentMessage().toStdString(), GameIsOver);
    const auto log = client::AppForms().Form4->Memo1->toPlainText().toStdString();
    EXPECT_NE(log.find(" have won the round"), std::string::npos) << log;
    EXPECT_EQ(log.find("statistics"), std::string::npos) << log;
    EXPECT_EQ(w.site.Count("08"), 1u);
}

// A hand that every seat has won a round by, before anyone has three, starts a fresh game:
// the button offers it and the window's timer plays it.
TEST(GameEnds, WhenEverySeatHasWonARoundTheButtonStartsAFreshGame) {
    LobbyWindows w;
    client::AppSettings().CpuSpeed = 12;
    client::TForm1& main = w.main();
    main.NouvellePartieLocal();
    const Statistics before = main.Stats;
    Jeu* first = main.CurrentGame.get();
    EverySeatWinsWithTheNextMove(*first);
    ASSERT_TRUE(WaitFor([&] { return first->RoundOver && !main.Timer1->isActive(); }));
    EXPECT_TRUE(first->AllSeatsWon);
    EXPECT_FALSE(first->GameOver);
    EXPECT_FALSE(main.Button1->isHidden());
    EXPECT_EQ(main.StatusBar1->currentMessage().toStdString(), " Click on Following round button.");

    QTest::mouseClick(main.Button1, Qt::LeftButton);
    ASSERT_NE(main.CurrentGame.get(), nullptr);
    const Jeu& fresh = *main.CurrentGame;
    EXPECT_EQ(fresh.RoundWins, (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(fresh.RoundsDealt, 1);
    EXPECT_FALSE(fresh.AllSeatsWon);
    EXPECT_TRUE(main.Button1->isHidden());
    EXPECT_TRUE(main.Timer1->isActive());
    EXPECT_EQ(main.Stats.Played, before.Played) << "no game was counted";
    // The fresh game goes on under the window's timer.
    const int played = fresh.PlayedCount();
    ScriptedUser user{main};
    ASSERT_TRUE(WaitFor([&] {
        if (fresh.SeatToMove == 1 && fresh.Seats[1].Waiting && !fresh.Seats[1].Chosen) user.playOnce();
        return fresh.PlayedCount() > played + 2 || fresh.RoundOver;
    }));
}

// The host's own clock runs out: the game is dropped and its guest's link closes, so the
// guest ends the game as a lost link instead of waiting for the host's move.
TEST(GameEnds, TheHostsOwnTimeOutClosesItsGuestsLink) {
    LobbyWindows w("Hosty", 1);
    client::Settings& s = client::AppSettings();
    s.CpuSpeed = 12;
    ListenOnAPortChosenWhenListening();
    platform::SetFixedSeed(7);
    client::TForm1& main = w.main();
    ASSERT_TRUE(main.ServerEntameJeu({net::LobbySlot{"CPU", 3, ""}, net::LobbySlot{"Guesty", 1, "127.0.0.1"}},
                                     "127.0.0.1"));
    net::HeadlessGameWindow guestWindow;
    net::GameLinkGuest guest(guestWindow);
    guest.Setup = main.CurrentGameSetup();
    guest.StatisticsFile = w.windows.folder.path() + "/guest.sta";
    guest.LobbyAddress = "127.0.0.1";
    SideDriver driver(guestWindow, &guest);
    guest.Connect("127.0.0.1", w.HostPort());
    ASSERT_TRUE(WaitFor([&] { return dynamic_cast<JeuNet*>(main.CurrentGame.get()) && guestWindow.Game; }));

    // The host's player never moves; the window's own timers run the game and the clock.
    main.TimeUp->setInterval(300);
    ASSERT_TRUE(WaitFor(
        [&] {
            driver.tick();
            return Count(w.windows.messages.texts, LostByTime) == 1;
        },
        15000));
    ASSERT_TRUE(WaitFor([&] { return guestWindow.Game->GameOver; }));
    EXPECT_TRUE(guestWindow.GameAborted);
    EXPECT_EQ(guestWindow.Status, "One of the players have left the game.");
    EXPECT_FALSE(guest.IsConnected());
    ASSERT_TRUE(WaitFor([&] { return !main.CurrentGame; }));
    EXPECT_EQ(main.GameHost->ConnectionCount(), 0);
    ASSERT_TRUE(WaitFor([&] { return w.site.Count("08") == 1; }));
    EXPECT_EQ(w.site.Of("08")[0].key("wres"), "5");
}

// With two guests, a hand may be dealt on the other guest's request: this guest's
// next-round button goes and its clock starts again for its own turn.
TEST(GameEnds, AHandDealtOnTheOtherGuestsRequestHidesTheButtonAndRestartsTheClock) {
    LobbyWindows w;
    client::AppSettings().CpuSpeed = 12;
    client::TForm1& main = w.main();
    ScriptedHost host(main);
    ASSERT_TRUE(host.Start());
    ASSERT_TRUE(host.ToTheHostsPass());
    host.HostPasses();  // the guest and the computer share the first hand
    ASSERT_TRUE(WaitFor([&] { return host.game()->RoundOver && !main.Button1->isHidden(); }));
    EXPECT_FALSE(host.game()->GameOver);
    ASSERT_TRUE(main.TimeUp->isActive());
    main.TimeUp->start(4000);  // the minute the guest has to ask, shortened

    Pump(2500);
    // The other guest asked: the host deals (the guest leads, as the hand's first winner).
    host.Send(net::DealLine(ScriptedHost::Deal()));
    host.Send(net::TurnLine(0));
    ASSERT_TRUE(WaitFor([&] { return !host.game()->RoundOver && main.TimeUp->isActive(); }));
    EXPECT_TRUE(main.Button1->isHidden());
    EXPECT_EQ(host.game()->SeatToMove, 1);
    // The first clock would have run out 1.5 s after the deal; the guest's own turn has its
    // whole time.
    Pump(2500);
    EXPECT_EQ(Count(w.windows.messages.texts, LostByTime), 0);
    EXPECT_FALSE(host.game()->GameOver);
}

// "Do you really want to stop the game ?" runs the event loop while it is open. The host
// leaving or the game ending meanwhile is what Yes finds: no crash, no abandon after a
// result, and the window goes on from the state it is in.
TEST(GameEnds, TheStopQuestionActsOnTheGameAsItIsWhenAnswered) {
    enum class Asker { NewGame, LobbyConnect };
    enum class Meanwhile { HostLeaves, GameEnds };
    const struct {
        Asker asker;
        Meanwhile meanwhile;
        const char* name;
    } cases[] = {
        {Asker::NewGame, Meanwhile::HostLeaves, "New Game, the host leaves"},
        {Asker::NewGame, Meanwhile::GameEnds, "New Game, the game ends"},
        {Asker::LobbyConnect, Meanwhile::HostLeaves, "Connect, the host leaves"},
        {Asker::LobbyConnect, Meanwhile::GameEnds, "Connect, the game ends"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LobbyWindows w;
        client::AppSettings().CpuSpeed = 12;
        client::TForm1& main = w.main();
        ScriptedHost host(main);
        ASSERT_TRUE(host.Start());
        ASSERT_TRUE(host.ToTheHostsPass());
        if (c.meanwhile == Meanwhile::GameEnds) host.game()->RoundWins = {0, 2, 1};

        const bool leaves = c.meanwhile == Meanwhile::HostLeaves;
        w.windows.messages.RunEventLoopWhileOpen(
            10000, [&] { leaves ? host.Leave() : host.HostPasses(); },
            [&] {
                if (leaves) return !main.CurrentGame;  // the tick has dropped the lost game
                return main.CurrentGame && main.CurrentGame->GameOver && !main.Timer1->isActive() &&
                       w.site.Count("08") == 1;
            });
        if (c.asker == Asker::NewGame) main.NouvellePartieLocal();
        else w.lobby().ToolButton5Click();
        w.windows.messages.AnswerAtOnce();
        EXPECT_EQ(Count(w.windows.messages.texts, StopQuestion), 1);

        Pump(300);
        const auto results = w.site.Of("08");
        if (leaves) {
            EXPECT_TRUE(results.empty()) << "nothing was left to stop";
        } else {
            ASSERT_EQ(results.size(), 1u);
            EXPECT_EQ(results[0].key("wres"), "1") << "the result, and no abandon after it";
        }
        if (c.asker == Asker::NewGame) {
            ASSERT_TRUE(main.CurrentGame);
            EXPECT_FALSE(main.CurrentGame->IsNetworkGame) << "a local game follows";
            EXPECT_TRUE(main.Timer1->isActive());
        } else {
            EXPECT_TRUE(WaitFor([&] { return w.site.Count("01") == 1; })) << "the lobby connects";
        }
    }
}

// A game lost by time marks the local side as the one that left; the next network game
// starts unmarked, so its host's leave is told again.
TEST(GameEnds, AfterAGameLostByTimeTheNextOpponentsLeaveIsTold) {
    LobbyWindows w;
    client::AppSettings().CpuSpeed = 12;
    client::TForm1& main = w.main();
    {
        ScriptedHost first(main);
        ASSERT_TRUE(first.Start());
        ASSERT_TRUE(first.ToTheHostsPass());
        first.HostPasses();
        // The round's result is shown: the button waits and the game timer rests.
        ASSERT_TRUE(WaitFor([&] {
            return first.game()->RoundOver && !main.Button1->isHidden() && !main.Timer1->isActive() &&
                   main.TimeUp->isActive();
        }));
        main.TimeUp->start(50);  // the guest never asks for the next hand
        ASSERT_TRUE(WaitFor([&] { return !main.CurrentGame; }));
        EXPECT_EQ(Count(w.windows.messages.texts, LostByTime), 1);
    }
    ScriptedHost second(main);
    ASSERT_TRUE(second.Start());
    main.StatusBar1->clearMessage();
    second.Leave();
    ASSERT_TRUE(WaitFor([&] { return !main.CurrentGame; }));
    EXPECT_EQ(main.StatusBar1->currentMessage().toStdString(), "One of the players have left the game.");
}


// A game that ends in the pause between two hands, when the game timer rests, is dropped
// all the same: the link closed, the table, the next-round button and the chat button gone,
// one result where one is due; then a new game asks nothing and reports nothing.
TEST(GameEnds, AGuestsGameThatEndsBetweenTwoHandsIsDropped) {
    enum class End { TheClockRunsOut, TheHostLeaves, TheUserStopsIt };
    for (End end : {End::TheClockRunsOut, End::TheHostLeaves, End::TheUserStopsIt}) {
        const bool clock = end == End::TheClockRunsOut;
        const bool stop = end == End::TheUserStopsIt;
        SCOPED_TRACE(clock ? "the guest's clock runs out" : stop ? "the user connects to the lobby" : "the host leaves");
        LobbyWindows w;
        client::AppSettings().CpuSpeed = 12;
        client::TForm1& main = w.main();
        ScriptedHost host(main);
        ASSERT_TRUE(host.Start());
        EXPECT_FALSE(main.BitBtn1->isHidden());
        ASSERT_TRUE(host.ToTheHostsPass());
        host.HostPasses();
        ASSERT_TRUE(ResultShownOnTheGuest(main, host));

        if (clock) main.TimeUp->start(50);  // the guest never asks for the next hand
        else if (stop) w.lobby().ToolButton5Click();  // "Do you really want to stop the game ?" Yes
        else host.Leave();
        ASSERT_TRUE(WaitFor([&] { return !main.CurrentGame; }));
        EXPECT_TRUE(main.Button1->isHidden());
        EXPECT_TRUE(main.BitBtn1->isHidden());
        EXPECT_TRUE(main.titreJeu->text().isEmpty());
        EXPECT_FALSE(main.Timer1->isActive());
        EXPECT_FALSE(main.TimeUp->isActive());
        EXPECT_FALSE(main.GameGuest->IsConnected());
        const std::size_t due = clock || stop ? 1u : 0u;  // the abandon of the one who left
        if (due) {
            EXPECT_TRUE(WaitFor([&] { return host.LinkClosed(); })) << "the host is told";
            ASSERT_TRUE(WaitFor([&] { return w.site.Count("08") >= 1; }));
        }
        if (clock) {
            EXPECT_EQ(Count(w.windows.messages.texts, LostByTime), 1);
            EXPECT_EQ(main.StatusBar1->currentMessage().toStdString(), GameIsOver);
        } else if (stop) {
            EXPECT_EQ(Count(w.windows.messages.texts, StopQuestion), 1);
        } else {
            EXPECT_EQ(main.StatusBar1->currentMessage().toStdString(), "One of the players have left the game.");
        }
        Pump(300);
        const auto results = w.site.Of("08");
        ASSERT_EQ(results.size(), due);
        if (due) EXPECT_EQ(results[0].key("wres"), "5");

        // Nothing is left to stop: a new game asks nothing and reports nothing.
        const int questions = Count(w.windows.messages.texts, StopQuestion);
        main.NouvellePartieLocal();
        EXPECT_EQ(Count(w.windows.messages.texts, StopQuestion), questions);
        ASSERT_TRUE(main.CurrentGame);
        EXPECT_FALSE(main.CurrentGame->IsNetworkGame);
        Pump(200);
        EXPECT_EQ(w.site.Count("08"), due);
    }
}

// A client host whose guest leaves after a hand, while the host's game timer rests, drops
// the game as after a leave during a turn: no game, no chat button, no title, nobody left on
// the link, no result; a new game then asks nothing.
TEST(GameEnds, AClientHostsGameIsDroppedWhenItsGuestLeavesBetweenTwoHands) {
    LobbyWindows w("Hosty", 1);
    client::Settings& s = client::AppSettings();
    s.CpuSpeed = 12;
    platform::SetFixedSeed(7);
    client::TForm1& main = w.main();
    net::HeadlessGameWindow guestWindow;
    auto guest = std::make_unique<net::GameLinkGuest>(guestWindow);
    guest->Setup = main.CurrentGameSetup();
    guest->StatisticsFile = w.windows.folder.path() + "/guest.sta";
    guest->LobbyAddress = "127.0.0.1";
    ListenOnAPortChosenWhenListening();
    ASSERT_TRUE(main.ServerEntameJeu({net::LobbySlot{"CPU", 3, ""}, net::LobbySlot{"Guesty", 1, "127.0.0.1"}},
                                     "127.0.0.1"));
    guest->Connect("127.0.0.1", w.HostPort());
    ASSERT_TRUE(WaitFor([&] { return dynamic_cast<JeuNet*>(main.CurrentGame.get()) && guestWindow.Game; }));
    main.titreJeu->setText("Free Play");
    EXPECT_FALSE(main.BitBtn1->isHidden());

    // The host's computer (its seat 2) blocks the hand on its next step; nobody has won yet.
    Jeu& g = *main.CurrentGame;
    BlockOnSeat2(g);
    ASSERT_TRUE(WaitFor([&] { return g.RoundOver && !main.Timer1->isActive(); }));
    ASSERT_FALSE(g.GameOver);
    EXPECT_TRUE(main.Button1->isHidden()) << "the host waits for its guests' request";

    guest.reset();  // the guest leaves
    ASSERT_TRUE(WaitFor([&] { return !main.CurrentGame; }));
    EXPECT_TRUE(main.Button1->isHidden());
    EXPECT_TRUE(main.BitBtn1->isHidden());
    EXPECT_TRUE(main.titreJeu->text().isEmpty());
    EXPECT_FALSE(main.Timer1->isActive());
    EXPECT_EQ(main.GameHost->ConnectionCount(), 0);
    EXPECT_EQ(main.StatusBar1->currentMessage().toStdString(), "One of the players have left the game.");
    main.NouvellePartieLocal();
    EXPECT_EQ(Count(w.windows.messages.texts, StopQuestion), 0);
    Pump(200);
    EXPECT_EQ(w.site.Count("08"), 0u);
}

namespace {

// A progressive JPEG picture of side x side pixels, made for the test (a pattern, so that
// its decoding costs what a real picture's does).
QByteArray MakeJpeg(int side) {
    QImage image(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < side; ++x) line[x] = qRgb((x * 7) & 255, (y * 3) & 255, (x ^ y) & 255);
    }
    return jpegtest::Encode(image, true, 40);
}

// The longest wait between two ticks of a 100 ms timer, as the window's own timers see the
// event loop.
class TickGaps {
public:
    TickGaps() {
        timer_.setInterval(100);
        QObject::connect(&timer_, &QTimer::timeout, [this] { longest_ = std::max(longest_, clock_.restart()); });
        clock_.start();
        timer_.start();
    }
    qint64 Longest() const { return std::max(longest_, clock_.elapsed()); }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
};

// The same deal line, `count` times in one write.
std::string DealBurst(int count) {
    std::string lines;
    for (int i = 0; i < count; ++i) lines += net::DealLine(ScriptedHost::Deal()) + (i + 1 < count ? "\r\n" : "");
    return lines;
}

} // namespace

// A host that repeats deal lines in the middle of a hand, with large opponents' pictures,
// neither freezes its guest's window nor deals over the hand being played: the lines are
// refused and the hand goes on. A deal after the guest asked for the next hand is taken, and
// shows the pictures as they were decoded when they arrived.
TEST(GameEnds, DealLinesOutsideTheGuestsRequestAreRefusedWithoutStallingTheWindow) {
    LobbyWindows w;
    client::AppSettings().CpuSpeed = 12;
    client::TForm1& main = w.main();
    // The opponents' pictures the site serves, as large as the reader takes: decoding one
    // takes tens of milliseconds.
    constexpr int Side = platform::LargestJpegSide;
    const QByteArray picture = MakeJpeg(Side);
    ASSERT_GT(picture.size(), 70);
    ASSERT_LT(picture.size(), 1 << 20);
    w.site.Queue("<none>", picture.toStdString());
    w.site.Queue("<none>", picture.toStdString());
    ScriptedHost host(main);
    ASSERT_TRUE(host.Start());
    auto* view = dynamic_cast<TableView*>(main.CurrentGame->View());
    ASSERT_NE(view, nullptr);
    const auto shown = [&](int seat) { return view->SeatPictures[seat] && view->SeatPictures[seat]->Width() == Side; };
    ASSERT_TRUE(WaitFor([&] { return shown(0) && shown(2); }, 20000));
    const std::string folder = w.windows.folder.path() + "/players/net/";
    ASSERT_TRUE(QFile::exists(QString::fromStdString(folder + "CPU.jpg")));
    ASSERT_TRUE(QFile::exists(QString::fromStdString(folder + "Hosty.jpg")));

    // 100 deal lines while the computer is to move.
    const net::LineCounts& counts = main.GameGuest->Counts();
    const TableState before = StateOf(*host.game());
    const int refused = counts.Refused, handled = counts.Handled;
    {
        TickGaps gaps;
        host.Send(DealBurst(100));
        ASSERT_TRUE(WaitFor([&] { return counts.Refused + counts.Handled >= refused + handled + 100; }, 120000));
        // Decoding the two pictures for each line froze the window for many seconds.
        EXPECT_LT(gaps.Longest(), 2000);
    }
    EXPECT_EQ(counts.Refused, refused + 100);
    EXPECT_EQ(host.game()->RoundsDealt, 1);
    EXPECT_TRUE(StateOf(*host.game()) == before) << "nothing was dealt over the hand";
    // The hand goes on and ends; the guest asks for the next one.
    ASSERT_TRUE(host.ToTheHostsPass());
    host.HostPasses();
    ASSERT_TRUE(ResultShownOnTheGuest(main, host));
    QTest::mouseClick(main.Button1, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return host.HandRequests() == 1; }));

    // The pictures on disk change; what is shown is what arrived.
    QFile small(QString::fromStdString(folder + "CPU.jpg"));
    ASSERT_TRUE(small.open(QIODevice::WriteOnly | QIODevice::Truncate));
    small.write(MakeJpeg(16));
    small.close();
    const int refusedBefore = counts.Refused, handledBefore = counts.Handled;
    {
        TickGaps gaps;
        host.Send(DealBurst(100));
        ASSERT_TRUE(WaitFor([&] { return counts.Refused + counts.Handled >= refusedBefore + handledBefore + 100; },
                            120000));
        EXPECT_LT(gaps.Longest(), 2000);
    }
    EXPECT_EQ(counts.Handled, handledBefore + 1) << "one deal, the one asked for";
    EXPECT_EQ(counts.Refused, refusedBefore + 99);
    EXPECT_EQ(host.game()->RoundsDealt, 2);
    EXPECT_FALSE(host.game()->RoundOver);
    EXPECT_TRUE(main.Button1->isHidden());
    EXPECT_TRUE(main.Timer1->isActive());
    EXPECT_TRUE(shown(0) && shown(2));
}
