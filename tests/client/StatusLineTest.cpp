// The main window's status line keeps the game's instruction while the pointer crosses the
// menus, and the round's result is drawn in black by the tick that ends the round.
#include <QMenuBar>
#include <QStatusTipEvent>

#include "ClientFixture.h"
#include "HostedGame.h"
#include "ScriptedUser.h"
#include "net/NetSupport.h"

namespace {

const QString StartPrompt = " Click on New Game to begin...";
const QString NextRoundPrompt = " Click on Following round button.";
const QString GameOverPrompt = " The game is over. Click on New Game to begin another.";

// What the pointer over the menus sends the window: the empty status tip of a menu title and
// of a menu item (through the menu bar, as a menu sends it), and one sent to the window.
void crossTheMenus(client::TForm1& main) {
    main.Partie1->menuAction()->showStatusText(main.menuBar());
    main.NewGame1->showStatusText(main.menuBar());
    QStatusTipEvent tip{QString()};
    QCoreApplication::sendEvent(&main, &tip);
    QCoreApplication::processEvents();
}

// Ticks until the game rests (round or game over, Timer1 off); false after too many ticks.
bool playToTheRest(client::TForm1& main, ScriptedUser& user) {
    for (int step = 0; step < 5000; ++step) {
        if (main.CurrentGame->RoundOver && !main.Timer1->isActive()) return true;
        user.tick();
    }
    return false;
}

struct Pixels {
    int black = 0, lighted = 0;
};

// The colours of a text's place on the window surface, as the round's end draws it: font
// size 15 at y, an assumed 10 pixels a character from x (wider glyphs are counted too).
Pixels textPixels(client::TForm1& main, const std::string& text, int x, int y, int lighted) {
    Pixels p;
    platform::Bitmap& s = main.Surface();
    for (int py = y; py < y + 22 && py < s.Height(); ++py)
        for (int px = std::max(0, x); px < x + 14 * static_cast<int>(text.size()) && px < s.Width(); ++px) {
            const int c = s.Pixel(px, py);
            if (c == 0) ++p.black;
            else if (c == lighted) ++p.lighted;
        }
    return p;
}

} // namespace

// At start, after a round and after the game, the pointer over the menus leaves the
// instruction in place.
TEST(StatusLine, ThePromptStaysWhileThePointerCrossesTheMenus) {
    ClientWindows w;
    client::AppSettings().CpuSpeed = 12;
    platform::SetFixedSeed(4);
    client::TForm1& main = w.main();
    ASSERT_EQ(main.StatusBar1->currentMessage(), StartPrompt);
    crossTheMenus(main);
    EXPECT_EQ(main.StatusBar1->currentMessage(), StartPrompt) << "at start";

    main.NouvellePartieLocal();
    ScriptedUser user{main};
    bool roundSeen = false;
    for (int round = 0; round < 20; ++round) {
        ASSERT_TRUE(playToTheRest(main, user));
        if (main.CurrentGame->GameOver) break;
        ASSERT_FALSE(main.Button1->isHidden());
        ASSERT_EQ(main.StatusBar1->currentMessage(), NextRoundPrompt);
        crossTheMenus(main);
        EXPECT_EQ(main.StatusBar1->currentMessage(), NextRoundPrompt) << "after a round";
        roundSeen = true;
        QTest::mouseClick(main.Button1, Qt::LeftButton);
    }
    ASSERT_TRUE(main.CurrentGame->GameOver);
    EXPECT_TRUE(roundSeen);
    ASSERT_EQ(main.StatusBar1->currentMessage(), GameOverPrompt);
    crossTheMenus(main);
    EXPECT_EQ(main.StatusBar1->currentMessage(), GameOverPrompt) << "after the game";
}

// A guest's game that ends between two hands, after the pointer has crossed the menus,
// replaces the next-round prompt with the game's end.
TEST(StatusLine, AGameDroppedBetweenTwoHandsSaysSoAfterThePointerCrossedTheMenus) {
    ClientWindows w;
    client::AppSettings().CpuSpeed = 12;
    platform::SetFixedSeed(32);
    client::TForm1& main = w.main();
    HostyForTheWindow hosty(main, w.folder.path() + "/host.sta");
    ASSERT_TRUE(hosty.Join());
    ScriptedUser user{main};
    ASSERT_TRUE(WaitFor(
        [&] {
            if (main.CurrentGame->RoundOver && !main.Timer1->isActive()) return true;
            user.tick();
            hosty.driver.tick();
            return false;
        },
        60000));
    ASSERT_FALSE(main.CurrentGame->GameOver);
    ASSERT_FALSE(main.Button1->isHidden());
    ASSERT_EQ(main.StatusBar1->currentMessage(), NextRoundPrompt);
    crossTheMenus(main);

    main.TimeUp->start(50);  // the guest never asks for the next hand
    ASSERT_TRUE(WaitFor([&] { return !main.CurrentGame; }));
    EXPECT_EQ(w.messages.texts.back(), "You have lost the game because you took too much time to play.");
    EXPECT_EQ(main.StatusBar1->currentMessage(), GameOverPrompt);
}

// The round's result, and at the game's end the pigs, are black on the window from the tick
// that ends the round, as the repaint draws them; the highlighted colour is the names'.
TEST(StatusLine, TheRoundsResultIsBlackFromTheTickThatEndsTheRound) {
    ClientWindows w;
    client::AppSettings().CpuSpeed = 12;
    platform::SetFixedSeed(4);
    client::TForm1& main = w.main();
    main.NouvellePartieLocal();
    ScriptedUser user{main};
    int rounds = 0, pigLines = 0;
    for (int step = 0; step < 20000 && !main.CurrentGame->GameOver; ++step) {
        if (main.CurrentGame->RoundOver && !main.Timer1->isActive()) {
            QTest::mouseClick(main.Button1, Qt::LeftButton);
            continue;
        }
        const bool before = main.CurrentGame->RoundOver;
        user.tick();
        Jeu& g = *main.CurrentGame;
        if (before || !g.RoundOver) continue;
        // The tick that ended the round.
        ++rounds;
        const int lighted = g.Theme[Jeu::ThemeLightedText];
        ASSERT_NE(lighted, 0);
        const std::string& round = g.RoundText();
        ASSERT_FALSE(round.empty());
        const Pixels result =
            textPixels(main, round, static_cast<int>(main.W() / 2.0 - 10.0 * round.size() / 2.0), 130, lighted);
        EXPECT_GT(result.black, 50) << round;
        EXPECT_EQ(result.lighted, 0) << round;
        if (!g.PigText().empty()) {
            ++pigLines;
            const std::string& pigs = g.PigText();
            const Pixels p = textPixels(main, pigs, g.ChainOriginX - static_cast<int>(10.0 * pigs.size() / 2.0), 160,
                                        lighted);
            EXPECT_GT(p.black, 50) << pigs;
            EXPECT_EQ(p.lighted, 0) << pigs;
        }
    }
    ASSERT_TRUE(main.CurrentGame->GameOver);
    EXPECT_GT(rounds, 2);
    EXPECT_EQ(pigLines, main.CurrentGame->Pigs.empty() ? 0 : 1);
}
