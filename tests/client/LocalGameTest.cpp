/*
 * Drives the real main window through local games: a scripted user moves with the mouse while the
 * test calls the timer handler itself instead of waiting for the timer. The checks cover the
 * statistics file and its reload after a restart, the computer seats' delay in ticks, the game log
 * of the information window, the next-round button and status bar, the question before stopping a
 * running game, and a statistics file that cannot be written at the game's end.
 */
#include "ClientFixture.h"
#include "ScriptedUser.h"
#include "client/VueInfoJeu.h"
#include "game/Statistics.h"

namespace {

// Plays the whole game: the user's moves with the mouse, the next-round button clicked,
// ticks driven directly so the test runs fast.
bool playWholeGame(client::TForm1& w) {
    ScriptedUser user{w};
    // The step bound turns a stuck game into a false result instead of a hang.
    for (int step = 0; step < 20000; ++step) {
        Jeu& g = *w.CurrentGame;
        // The game counts as ended only once the handler has stopped the timer after the last
        // round.
        if (g.GameOver && g.RoundOver && !w.Timer1->isActive()) return true;
        if (g.RoundOver && !w.Timer1->isActive()) {
            // A finished round with the timer stopped waits for the next-round button; if it is
            // hidden nothing can move the game on.
            if (w.Button1->isHidden()) return false;
            QTest::mouseClick(w.Button1, Qt::LeftButton);
            // Skips the tick so the click's effect is seen on the next step.
            continue;
        }
        user.tick();
    }
    return false;
}

// The game log is the text of the information window's memo, one entry per line.
QStringList logLines() {
    return client::AppForms().Form4->Memo1->toPlainText().split('\n');
}

} // namespace

TEST(LocalGame, AScriptedUserPlaysAWholeGameWithTheMouse) {
    ClientWindows w;
    client::AppSettings().CpuSpeed = 12;  // no waiting between computer moves
    // A fixed seed makes the deal the same on every run.
    platform::SetFixedSeed(4);
    client::TForm1& main = w.main();
    main.NouvellePartieLocal();
    ASSERT_NE(main.CurrentGame, nullptr);
    EXPECT_TRUE(main.Timer1->isActive());
    EXPECT_EQ(main.titreJeu->text(), "Locally game");
    ASSERT_TRUE(playWholeGame(main));
    const Jeu& g = *main.CurrentGame;
    // The game ends when a seat reaches 3 round wins.
    EXPECT_EQ(*std::max_element(g.RoundWins.begin(), g.RoundWins.end()), 3);
    EXPECT_EQ(main.StatusBar1->currentMessage(),
              " The game is over. Click on New Game to begin another.");
    const auto stats = ReadStatisticsFile(w.folder.path() + "/datas.sta");
    EXPECT_EQ(stats.Played, 1);
    // The extra term is 1 when the user's seat (seat 1) ended with 1 or 2 round wins, and then
    // neither Won nor Lost may count it. Example: with 0 wins the term is 0, so exactly one of Won
    // and Lost is 1; with 2 wins the term is 1, so both must be 0.
    EXPECT_EQ(stats.Won + stats.Lost + (g.RoundWins[1] > 0 && g.RoundWins[1] < 3 ? 1 : 0), 1);
    EXPECT_FALSE(logLines().filter("won the round").isEmpty());

    // A second game starts from the updated counters, and the next start finds them.
    main.NouvellePartieLocal();
    // The second game starts from the counters the first one left.
    EXPECT_EQ(main.CurrentGame->Stats.Played, 1);
    client::AppSettings().CpuSpeed = 7;
    main.close();  // saves the settings
    client::DestroyClientWindows();
    // Resetting the settings in memory before recreating the windows makes the two checks below
    // depend on what was read back from the files.
    client::AppSettings() = client::Settings{};
    client::CreateClientWindows();
    EXPECT_EQ(client::AppForms().Form1->Stats.Played, 1);
    EXPECT_EQ(client::AppSettings().CpuSpeed, 7);
}

TEST(LocalGame, ComputerSeatsWaitTheTicksOfTheirSpeed) {
    // Pairs of speed and the delay in ticks it gives; the mover waits that many handler calls and
    // moves on the next one. Example: speed 10 gives 5 ticks, so the seat changes on the 6th call.
    const std::pair<int, int> rows[] = {{10, 5}, {0, 30}, {3, 22}};
    for (auto [speed, ticks] : rows) {
        ClientWindows w;
        client::AppSettings().CpuSpeed = speed;
        client::TForm1& main = w.main();
        // A deal where a computer seat moves after the opening double.
        for (std::uint32_t seed = 1;; ++seed) {
            platform::SetFixedSeed(seed);
            // Dropping the game first keeps NouvellePartieLocal from asking whether to stop the
            // running one.
            main.CurrentGame.reset();
            main.NouvellePartieLocal();
            // Retries seeds until the deal leaves a seat other than the user's seat 1 to move.
            if (main.CurrentGame->SeatToMove != 1) break;
        }
        EXPECT_EQ(client::AppSettings().CpuDelayTicks, ticks);
        Jeu& g = *main.CurrentGame;
        const int mover = g.SeatToMove;
        int waited = 0;
        // The cap of 100 calls stops a seat that never moves from hanging the test.
        while (g.SeatToMove == mover && waited < 100) {
            main.Timer1Timer();
            ++waited;
        }
        EXPECT_EQ(waited, ticks + 1) << "speed " << speed;
    }
}

TEST(LocalGame, ARoundWonByTwoSeatsIsLoggedWithOneBlankBetweenWords) {
    ClientWindows w;
    client::TForm1& main = w.main();
    main.NouvellePartieLocal();
    Jeu& g = *main.CurrentGame;
    g.Seats[0].Name = "Ann";
    g.Seats[2].Name = "Bob";
    // A round won by seats 0 and 2, set up by hand so one handler call reaches the end-of-round
    // path.
    g.Winners = {0, 2};
    g.RoundOver = true;
    g.Seats[g.SeatToMove].Chosen = false;
    main.Timer1Timer();
    // The two winners' names are joined by " and ", with single blanks.
    EXPECT_TRUE(logLines().contains(" *Ann and Bob have won the round"));
    EXPECT_FALSE(main.Timer1->isActive());
    EXPECT_FALSE(main.Button1->isHidden());
    EXPECT_EQ(main.StatusBar1->currentMessage(), " Click on Following round button.");
}

TEST(LocalGame, StoppingARunningGameNeedsTheUsersYes) {
    ClientWindows w;
    client::TForm1& main = w.main();
    main.NouvellePartieLocal();
    Jeu* first = main.CurrentGame.get();
    // An odd round count marks the first game, so a replaced game shows at once.
    first->RoundsDealt = 99;  // marks the first game
    {
        // The recorder answers No only inside this block; the box's text is checked along with the
        // refusal.
        MessageRecorder no(platform::MsgAnswer::No);
        main.NouvellePartieLocal();
        ASSERT_EQ(no.texts.size(), 1u);
        EXPECT_EQ(no.texts[0], "Do you really want to stop the game ?");
    }
    EXPECT_EQ(main.CurrentGame.get(), first);
    EXPECT_EQ(main.CurrentGame->RoundsDealt, 99);
    main.NouvellePartieLocal();  // the fixture answers Yes
    // Answering Yes replaces the game with a fresh one at its first round.
    EXPECT_EQ(main.CurrentGame->RoundsDealt, 1);
}

TEST(LocalGame, TheNextRoundButtonDealsAgainAndClearsTheLog) {
    ClientWindows w;
    client::AppSettings().CpuSpeed = 12;
    platform::SetFixedSeed(9);
    client::TForm1& main = w.main();
    main.NouvellePartieLocal();
    ScriptedUser user{main};
    // Plays until the round ends and the timer stops, moving for the user whenever seat 1 waits.
    for (int i = 0; i < 2000 && !(main.CurrentGame->RoundOver && !main.Timer1->isActive()); ++i) {
        if (main.CurrentGame->SeatToMove == 1 && main.CurrentGame->Seats[1].Waiting) user.playOnce();
        main.Timer1Timer();
    }
    ASSERT_FALSE(main.Button1->isHidden());
    const int rounds = main.CurrentGame->RoundsDealt;
    QTest::mouseClick(main.Button1, Qt::LeftButton);
    EXPECT_TRUE(main.Button1->isHidden());
    EXPECT_TRUE(main.Timer1->isActive());
    EXPECT_FALSE(main.CurrentGame->RoundOver);
    // A new deal adds one to the round count, except when every seat has won a round, when it is
    // back at 1.
    EXPECT_EQ(main.CurrentGame->RoundsDealt, main.CurrentGame->AllSeatsWon ? 1 : rounds + 1);
    EXPECT_FALSE(logLines().filter("dominoes").isEmpty());
    // The next round's log holds its deal but none of the earlier round's result.
    EXPECT_TRUE(logLines().filter("won the round").isEmpty());
}

// The statistics file cannot be written at the game's end: the game ends as any other (its
// result in the log, the final status), and only then the window tells it, in the user's
// language.
TEST(LocalGame, AnUnwritableStatisticsFileIsToldAfterTheGameHasEnded) {
    ClientWindows w;
    client::TForm1& main = w.main();
    for (QAction* a : main.Language1->actions())
        if (a->text() == QString::fromLatin1("Fran\xe7" "ais")) a->trigger();
    ASSERT_EQ(client::AppSettings().LngFilePath, "morvatel30_francais.lng");
    client::AppSettings().CpuSpeed = 12;
    // A path inside a folder that does not exist makes the statistics file unwritable.
    client::AppSettings().StatsFilePath = w.folder.path() + "/no-such-folder/datas.sta";
    platform::SetFixedSeed(4);
    main.NouvellePartieLocal();
    bool ended = false;
    QString status;
    QStringList logAtBox;
    // Runs when the box opens and captures whether the game had ended, the status bar and the log
    // at that moment.
    w.messages.RunEventLoopWhileOpen(1, [&] {
        ended = main.CurrentGame && main.CurrentGame->GameOver;
        status = main.StatusBar1->currentMessage();
        logAtBox = logLines();
    });
    ASSERT_TRUE(playWholeGame(main));
    // No box was shown while the ticks that ended the game ran.
    EXPECT_TRUE(w.messages.texts.empty()) << "no box inside the ticks that ended the game";
    QCoreApplication::processEvents();
    // The queued box is delivered now, in French.
    EXPECT_EQ(w.messages.texts, std::vector<std::string>{"Le fichier des statistiques n'a pas pu \xEAtre \xE9" "crit."});
    EXPECT_TRUE(ended);
    EXPECT_EQ(status, main.StatusBar1->currentMessage()) << "the final status was already shown";
    ASSERT_FALSE(logAtBox.isEmpty());
    EXPECT_TRUE(logAtBox.filter(" *").size() > 0) << "the result was logged before";
    EXPECT_EQ(logAtBox, logLines()) << "nothing was logged after the box";
    // Puts English back for the tests that follow.
    for (QAction* a : main.Language1->actions())
        if (a->text() == "English") a->trigger();
}
