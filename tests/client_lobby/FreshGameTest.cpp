// A game every seat has won a round of starts over as a fresh game that keeps the local
// player's counters, so its end adds to them instead of writing a near-empty file.
#include <QTest>

#include "LobbyFixture.h"
#include "game/GameFixtures.h"
#include "game/Statistics.h"

namespace {

TEST(FreshGame, AGameEverySeatHasWonARoundOfStartsOverWithTheSameCounters) {
    LobbyWindows w;
    client::AppSettings().CpuSpeed = 12;
    client::TForm1& main = w.main();
    const Statistics kept{37, 12, 9, 21};
    main.Stats = kept;
    main.NouvellePartieLocal();
    Jeu* first = main.CurrentGame.get();
    ASSERT_EQ(first->Stats, kept);
    EverySeatWinsWithTheNextMove(*first);
    ASSERT_TRUE(WaitFor([&] { return first->RoundOver && !main.Timer1->isActive(); }));
    ASSERT_TRUE(first->AllSeatsWon);

    QTest::mouseClick(main.Button1, Qt::LeftButton);
    ASSERT_NE(main.CurrentGame.get(), nullptr);
    Jeu& fresh = *main.CurrentGame;
    ASSERT_NE(&fresh, first) << "a fresh game";
    EXPECT_EQ(fresh.Stats, kept) << "the fresh game counts on from the same counters";
    EXPECT_EQ(main.Stats, kept) << "no game was counted";
    // A game it ends without a winner adds one played game to them in the file.
    fresh.SaveStatistics();
    EXPECT_EQ(ReadStatisticsFile(fresh.StatisticsFile), (Statistics{kept.Played + 1, 12, 9, 21}));
}

} // namespace
