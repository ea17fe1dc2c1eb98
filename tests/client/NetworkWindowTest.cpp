/*
 * Plays network games between the main window and a headless second side, once with the window as
 * host and once as guest. The other side is a net::HeadlessGameWindow tied to a game link, driven
 * by SideDriver; each loop step ticks the window through the scripted user and then the other
 * side. At the end both sides' round wins are compared in the host's seat numbering, and the
 * window's statistics file must count one played game.
 */
#include <QTcpServer>

#include "ClientFixture.h"
#include "HostedGame.h"
#include "ScriptedUser.h"
#include "net/NetSupport.h"

namespace {

// One tick of the main window as its timer would give it, with the scripted user moving
// when asked; the guest's next-round button is clicked when it shows.
void WindowTick(client::TForm1& w, ScriptedUser& user) {
    // Nothing to tick before the game has started.
    if (!w.CurrentGame) return;
    // A stopped timer means the round is over; the next-round button is clicked when shown, with
    // no tick.
    if (!w.Timer1->isActive()) {
        if (!w.Button1->isHidden()) QTest::mouseClick(w.Button1, Qt::LeftButton);
        return;
    }
    user.tick();
}

std::array<int, 3> WinsInHostNumbering(const JeuNet& g) {
    std::array<int, 3> wins{};
    // Each side numbers seats from its own place; ToHost maps them to the host's numbering so both
    // sides' arrays can be compared.
    for (int s = 0; s < 3; ++s) wins[g.ToHost(s)] = g.RoundWins[s];
    return wins;
}

} // namespace

TEST(NetworkWindow, TheMainWindowHostsAGuestAndBothPlayTheGameToItsEnd) {
    ClientWindows w;
    client::Settings& s = client::AppSettings();
    s.CpuSpeed = 12;
    s.PlayWithCpu = 1;
    s.ServerPort = FreePort();
    s.Surname = "Hosty";
    platform::SetFixedSeed(31);
    client::TForm1& main = w.main();
    // Hosts a game with a computer seat and a seat kept for the guest at the loopback address.
    ASSERT_TRUE(main.ServerEntameJeu({net::LobbySlot{"CPU", 3, ""}, net::LobbySlot{"Guesty", 1, "127.0.0.1"}},
                                     "127.0.0.1"));
    EXPECT_EQ(main.StatusBar1->currentMessage(), " Waiting for connection...");

    net::HeadlessGameWindow guestWindow;
    net::GameLinkGuest guest(guestWindow);
    // The guest takes the same game setup as the host window.
    guest.Setup = main.CurrentGameSetup();
    guest.StatisticsFile = w.folder.path() + "/guest.sta";
    guest.LobbyAddress = "127.0.0.1";
    SideDriver driver(guestWindow, &guest);
    guest.Connect("127.0.0.1", s.ServerPort);
    // Waits until the host runs a network game and the guest's window has its game.
    ASSERT_TRUE(WaitFor([&] { return dynamic_cast<JeuNet*>(main.CurrentGame.get()) && guestWindow.Game; }));
    EXPECT_TRUE(main.Timer1->isActive());

    ScriptedUser user{main};
    // Ticks both sides until both games are over, within 60000.
    ASSERT_TRUE(WaitFor(
        [&] {
            WindowTick(main, user);
            driver.tick();
            return main.CurrentGame->GameOver && guestWindow.Game && guestWindow.Game->GameOver;
        },
        60000));
    auto& host = dynamic_cast<JeuNet&>(*main.CurrentGame);
    EXPECT_EQ(WinsInHostNumbering(host), WinsInHostNumbering(*guestWindow.Game));
    EXPECT_EQ(*std::max_element(host.RoundWins.begin(), host.RoundWins.end()), 3);
    EXPECT_EQ(ReadStatisticsFile(w.folder.path() + "/datas.sta").Played, 1);
    guest.Close();
}

TEST(NetworkWindow, TheMainWindowJoinsAHostAsAGuest) {
    ClientWindows w;
    client::Settings& s = client::AppSettings();
    s.CpuSpeed = 12;
    platform::SetFixedSeed(32);
    client::TForm1& main = w.main();
    HostyForTheWindow hosty(main, w.folder.path() + "/host.sta");
    ASSERT_TRUE(hosty.Join());
    net::HeadlessGameWindow& hostWindow = hosty.window;
    net::GameLinkHost& host = hosty.host;
    SideDriver& driver = hosty.driver;
    ScriptedUser user{main};
    ASSERT_TRUE(WaitFor(
        [&] {
            WindowTick(main, user);
            driver.tick();
            return main.CurrentGame->GameOver && hostWindow.Game && hostWindow.Game->GameOver;
        },
        60000));
    auto& mine = dynamic_cast<JeuNet&>(*main.CurrentGame);
    EXPECT_EQ(WinsInHostNumbering(mine), WinsInHostNumbering(*hostWindow.Game));
    EXPECT_EQ(ReadStatisticsFile(w.folder.path() + "/datas.sta").Played, 1);

    // The host leaving ends nothing more: the finished game stays, the window keeps running.
    host.Close();
    // After the host leaves, pending events are delivered and one more tick runs with the finished
    // game.
    Pump(50);
    main.Timer1Timer();
}
