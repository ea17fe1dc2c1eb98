#include <gtest/gtest.h>

#include "GameFixtures.h"
#include "game/Jeusc.h"

namespace {

struct Placed {
    int x, y, orientation;
};

class ChainLayout : public ::testing::Test {
protected:
    Jeu game{nullptr, GameSetup{}};
    Placed place(int a, int b, int end) {
        game.PlaceDomino(Move(a, b, end));
        const Domino& t = game.Played.back().Tile;
        return {t.LayoutX, t.LayoutY, t.Orientation};
    }
    // The end value of one side of the chain, and where and which way its arm goes on.
    void expectArm(int side, int end, int x, int y, int direction) {
        const bool right = side == RightEndSide;
        EXPECT_EQ(right ? game.RightEnd : game.LeftEnd, end);
        EXPECT_EQ(right ? game.RightArmX : game.LeftArmX, x);
        EXPECT_EQ(right ? game.RightArmY : game.LeftArmY, y);
        EXPECT_EQ(right ? game.RightDirection : game.LeftDirection, direction);
    }
};

void expectAt(const Placed& p, int x, int y, int orientation, const char* what) {
    EXPECT_EQ(p.x, x) << what;
    EXPECT_EQ(p.y, y) << what;
    EXPECT_EQ(p.orientation, orientation) << what;
}

TEST_F(ChainLayout, OpeningDoubleThenATileToTheRight) {
    expectAt(place(6, 6, LeftEndSide), 0, 0, 1, "6-6");
    EXPECT_EQ(game.RightArmX, 405);
    EXPECT_EQ(game.LeftArmX, -405);
    expectAt(place(6, 3, RightEndSide), 405, 0, 0, "6-3");
    EXPECT_EQ(game.LeftEnd, 6);
    EXPECT_EQ(game.RightEnd, 3);
}

TEST_F(ChainLayout, FirstTileToTheLeftSetsBothEnds) {
    expectAt(place(5, 2, LeftEndSide), 0, 0, 2, "5-2");
    EXPECT_EQ(game.LeftEnd, 2);
    EXPECT_EQ(game.RightEnd, 5);
    EXPECT_EQ(game.RightArmX, 500);
    EXPECT_EQ(game.LeftArmX, -530);
}

TEST_F(ChainLayout, RightArmTurnsBothCorners) {
    place(5, 2, RightEndSide);
    EXPECT_EQ(game.RightEnd, 5);
    EXPECT_EQ(game.LeftEnd, 2);
    expectAt(place(5, 1, RightEndSide), 530, 0, 0, "5-1");
    expectAt(place(1, 3, RightEndSide), 1060, 0, 0, "1-3");
    expectAt(place(3, 4, RightEndSide), 1590, 0, 0, "3-4 reaches the first corner");
    EXPECT_EQ(game.RightDirection, 1);
    expectAt(place(4, 6, RightEndSide), 1995, 125, 1, "4-6 runs along y");
    place(6, 0, RightEndSide);
    expectAt(place(0, 2, RightEndSide), 1995, 1185, 1, "0-2");
    EXPECT_EQ(game.RightDirection, 1);
    expectAt(place(2, 1, RightEndSide), 1995, 1715, 1, "2-1 reaches the second corner");
    EXPECT_EQ(game.RightDirection, 2);
    expectAt(place(1, 4, RightEndSide), 1620, 1870, 2, "1-4 comes back");
    EXPECT_EQ(game.RightEnd, 4);
    EXPECT_EQ(game.RightArmX, 1090);
}

TEST_F(ChainLayout, SwappedTileAtTheSecondCornerDoesNotTurnTheArm) {
    for (auto [a, b] : std::vector<std::pair<int, int>>{{5, 2}, {5, 1}, {1, 3}, {3, 4}, {4, 6},
                                                        {6, 0}, {0, 2}})
        place(a, b, RightEndSide);
    expectAt(place(1, 2, RightEndSide), 1995, 1715, 3, "1-2 swapped");
    EXPECT_EQ(game.RightDirection, 1);
    expectAt(place(1, 5, RightEndSide), 1995, 2245, 1, "1-5 turns");
    EXPECT_EQ(game.RightDirection, 2);
    EXPECT_EQ(game.RightArmX, 1620);
    EXPECT_EQ(game.RightArmY, 2400);
}

TEST_F(ChainLayout, DoubleAtTheFirstCornerIsMovedIntoTheTurn) {
    place(5, 2, RightEndSide);
    place(5, 1, RightEndSide);
    place(1, 3, RightEndSide);
    expectAt(place(3, 3, RightEndSide), 1215, 250, 0, "3-3 moved");
    EXPECT_EQ(game.RightEnd, 3);
    EXPECT_EQ(game.RightDirection, 1);
    EXPECT_EQ(game.RightArmX, 1215);
    EXPECT_EQ(game.RightArmY, 625);
}

TEST_F(ChainLayout, LeftArmTurnsBothCornersWithItsOwnNumbers) {
    place(5, 2, LeftEndSide);
    expectAt(place(3, 2, LeftEndSide), -530, 0, 0, "3-2");
    place(4, 3, LeftEndSide);
    expectAt(place(1, 4, LeftEndSide), -1590, 0, 0, "1-4 reaches the first corner");
    EXPECT_EQ(game.LeftDirection, 3);
    EXPECT_EQ(game.LeftArmX, -1995);
    EXPECT_EQ(game.LeftArmY, 125);
    expectAt(place(6, 1, LeftEndSide), -1995, 125, 3, "6-1 along y");
    place(0, 6, LeftEndSide);
    // Only a tile drawn with orientation 1 at y >= 2S turns the left arm.
    expectAt(place(0, 5, LeftEndSide), -1995, 1185, 1, "0-5 turns");
    expectArm(LeftEndSide, 5, -1620, 1340, 2);
}

TEST_F(ChainLayout, DoubleAtTheLeftArmsFirstCornerIsMovedIntoTheTurn) {
    place(5, 2, LeftEndSide);
    place(3, 2, LeftEndSide);
    place(4, 3, LeftEndSide);
    // Laid across at -1590 + 125, then moved S/2 on in x and down in y.
    expectAt(place(4, 4, LeftEndSide), -1215, 250, 0, "4-4 moved");
    expectArm(LeftEndSide, 4, -1215, 625, 3);
    expectAt(place(4, 6, LeftEndSide), -1215, 625, 1, "4-6 runs along y from the double");
    EXPECT_EQ(game.LeftEnd, 6);
}

// A double on an arm past its first corner lies across the arm, S/4 back from the arm's
// point towards the tile before it, and the arm moves on S/4 past it: along y it is laid
// along x (orientation 0), on the way back along y (orientation 1). The next tile follows
// 30 units after the double. A double straight after the first corner is laid at y = 0 and
// so meets the first corner's test: it is moved into the turn like a double at the corner.
TEST_F(ChainLayout, DoublesPastTheFirstCornerLieAcrossTheArm) {
    using Tiles = std::vector<std::pair<int, int>>;
    struct Case {
        const char* name;
        int end;
        Tiles before;         // the tiles laid on that end first (the first one opens the round)
        std::pair<int, int> dbl, next;
        Placed atDouble, atNext;
        int armX, armY, direction;  // after the double
    } cases[] = {
        {"right arm along y", RightEndSide, {{5, 2}, {5, 1}, {1, 3}, {3, 4}, {4, 6}},
         {6, 6}, {6, 0}, {1995, 530, 0}, {1995, 935, 1}, 1995, 935, 1},
        {"left arm along y", LeftEndSide, {{5, 2}, {3, 2}, {4, 3}, {1, 4}, {6, 1}},
         {6, 6}, {0, 6}, {-1995, 530, 0}, {-1995, 935, 3}, -1995, 935, 3},
        {"right arm coming back", RightEndSide,
         {{5, 2}, {5, 1}, {1, 3}, {3, 4}, {4, 6}, {6, 0}, {0, 2}, {2, 1}, {1, 4}},
         {4, 4}, {4, 5}, {1215, 1870, 1}, {810, 1870, 2}, 810, 1870, 2},
        {"left arm coming back", LeftEndSide, {{5, 2}, {3, 2}, {4, 3}, {1, 4}, {6, 1}, {0, 6}, {0, 5}},
         {5, 5}, {3, 5}, {-1745, 1340, 1}, {-1340, 1340, 2}, -1340, 1340, 2},
        {"right arm straight after the corner", RightEndSide, {{5, 2}, {5, 1}, {1, 3}, {3, 4}},
         {4, 4}, {4, 6}, {1745, 250, 0}, {1745, 625, 1}, 1745, 625, 1},
        {"left arm straight after the corner", LeftEndSide, {{5, 2}, {3, 2}, {4, 3}, {1, 4}},
         {4, 4}, {6, 4}, {-1745, 250, 0}, {-1745, 625, 3}, -1745, 625, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.NewPack();
        for (auto [a, b] : c.before) place(a, b, c.end);
        expectAt(place(c.dbl.first, c.dbl.second, c.end), c.atDouble.x, c.atDouble.y, c.atDouble.orientation,
                 "the double");
        expectArm(c.end, c.dbl.first, c.armX, c.armY, c.direction);
        expectAt(place(c.next.first, c.next.second, c.end), c.atNext.x, c.atNext.y, c.atNext.orientation,
                 "the tile after it");
    }
}

TEST_F(ChainLayout, DoublesOnTheArmsKeepTheEnds) {
    place(5, 2, LeftEndSide);  // ends 2 and 5
    expectAt(place(5, 5, RightEndSide), 500 - 125, 0, 1, "5-5 across the right arm");
    EXPECT_EQ(game.RightEnd, 5);
    expectAt(place(2, 2, LeftEndSide), -530 + 125, 0, 1, "2-2 across the left arm");
    EXPECT_EQ(game.LeftEnd, 2);
    EXPECT_EQ(game.PlayedCount(), 3);
}

} // namespace
