// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The strategy behind the hint and the demo: the moves it must make, and whole games through the
// game's own model.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/game.h"
#include "support/game_access.h"
#include "game/strategy.h"
#include "platform/random.h"

namespace {

// One column as a player sees it: blibs, total, strikes, and whether it is still in play.
struct Column {
    int count;
    int total;
    int strikes;
    bool open;
};

constexpr Column kEmpty{0, 0, 0, true};
constexpr Column kClosed{3, 23, 3, false};

TBoardView Board(std::vector<Column> columns, int value) {
    TBoardView view;
    for (int c = 0; c < kColumns; ++c) {
        view.Count[c] = columns[c].count;
        view.Total[c] = columns[c].total;
        view.Strikes[c] = columns[c].strikes;
        view.Open[c] = columns[c].open;
    }
    view.Value = value;
    return view;
}

struct Position {
    const char* label;
    std::vector<Column> columns;
    int value;
    std::set<int> right;  // the columns, from 0, any of which is the right move
};

void ExpectChoice(const Position& p) {
    SCOPED_TRACE(p.label);
    const int chosen = ChooseColumn(Board(p.columns, p.value));
    EXPECT_TRUE(p.right.count(chosen)) << "chose column " << chosen;
}

TEST(Strategy, NeverPicksAClosedColumn) {
    const Position cases[] = {
        {"the one open column, however bad", {kClosed, kClosed, {4, 19, 2, true}, kClosed}, 9, {2}},
        {"a point in a closed column is no point",
         {{2, 11, 3, false}, {1, 9, 0, true}, kClosed, kClosed},
         9,
         {1}},
        {"the first three closed", {kClosed, kClosed, kClosed, kEmpty}, 5, {3}},
        {"the last three closed", {{1, 3, 1, true}, kClosed, kClosed, kClosed}, 7, {0}},
        {"two open", {kClosed, {3, 17, 0, true}, kClosed, {1, 2, 2, true}}, 8, {1, 3}},
        {"before the first draw: a blib of 0", {kClosed, kEmpty, kClosed, kClosed}, 0, {1}},
    };
    for (const Position& p : cases) {
        ExpectChoice(p);
    }
    // Every value in every open column of a board with two closed columns.
    for (int value = 0; value <= 9; ++value) {
        for (int total = 0; total < 20; ++total) {
            const int chosen = ChooseColumn(
                Board({kClosed, {4, total, 2, true}, kClosed, {1, 19 - total, 2, true}}, value));
            EXPECT_TRUE(chosen == 1 || chosen == 3) << "value " << value << " total " << total;
        }
    }
    EXPECT_EQ(ChooseColumn(Board({kClosed, kClosed, kClosed, kClosed}, 4)), -1);
}

TEST(Strategy, TakesAnExactTwentyWhenOneIsOnOffer) {
    const Position cases[] = {
        {"9 on 11", {kEmpty, {2, 11, 0, true}, kEmpty, kEmpty}, 9, {1}},
        {"a fifth blib that makes 20",
         {{1, 5, 0, true}, {2, 9, 0, true}, {4, 16, 0, true}, {3, 12, 0, true}},
         4,
         {2}},
        {"a point in a column with two strikes",
         {kEmpty, kEmpty, kEmpty, {3, 18, 2, true}},
         2,
         {3}},
        {"either of two points, the second column with a strike",
         {{1, 11, 0, true}, {1, 11, 1, true}, kEmpty, kClosed},
         9,
         {0, 1}},
        {"either of two points", {{2, 13, 0, true}, kEmpty, {3, 13, 1, true}, kEmpty}, 7, {0, 2}},
        {"1 on 19 with the fifth blib, beside three columns it would suit",
         {{1, 9, 0, true}, {1, 9, 0, true}, {1, 9, 0, true}, {4, 19, 0, true}},
         1,
         {3}},
        {"a point beside a column about to strike",
         {{4, 12, 0, true}, {1, 12, 0, true}, kClosed, kClosed},
         8,
         {0, 1}},
    };
    for (const Position& p : cases) {
        ExpectChoice(p);
    }
    // Every point the board can offer: each total with each count, the other columns empty.
    for (int count = 1; count < 5; ++count) {
        for (int total = 11; total < 20; ++total) {
            const int value = 20 - total;
            const int chosen =
                ChooseColumn(Board({kEmpty, kEmpty, {count, total, 0, true}, kEmpty}, value));
            EXPECT_EQ(chosen, 2) << "count " << count << " total " << total;
        }
    }
}

TEST(Strategy, MakesTheClearMove) {
    const Position cases[] = {
        {"no strike where the blib fits: 8 fits only in the empty column",
         {{1, 14, 0, true}, {2, 13, 0, true}, kEmpty, {3, 15, 0, true}},
         8,
         {2}},
        {"no fifth blib short of 20", {{4, 10, 0, true}, kEmpty, kClosed, kClosed}, 5, {1}},
        {"an unavoidable strike does not close a column when another can take it",
         {{1, 15, 2, true}, {1, 15, 0, true}, kClosed, kClosed},
         9,
         {1}},
        {"an unavoidable strike goes where the least is lost: a column that cannot reach 20 any "
         "more",
         {{4, 10, 0, true}, {3, 15, 0, true}, {3, 16, 0, true}, {3, 17, 0, true}},
         9,
         {0}},
    };
    for (const Position& p : cases) {
        ExpectChoice(p);
    }
}

TEST(Strategy, SeesTheGameAsAPlayerDoes) {
    TGame game;
    game.NewGame();
    game.DropBlib(9, 0);
    game.DropBlib(4, 0);
    game.DropBlib(9, 3);
    game.DropBlib(9, 3);
    game.DropBlib(5, 3);  // 23: a strike
    StateOf(game).Columns[1].Available = false;
    StateOf(game).Strikes[1] = 3;
    StateOf(game).NextValue = 7;
    const TBoardView view = ViewOf(game);
    EXPECT_EQ(view.Count[0], 2);
    EXPECT_EQ(view.Total[0], 13);
    EXPECT_EQ(view.Strikes[3], 1);
    EXPECT_EQ(view.Total[3], 0);
    EXPECT_FALSE(view.Open[1]);
    EXPECT_TRUE(view.Open[2]);
    EXPECT_EQ(view.Value, 7);
    EXPECT_EQ(ChooseColumn(view), 0);  // 13 and 7
}

// Whole games as the demo plays them: the clock draws, the strategy's column takes the blib.
TEST(Strategy, PlaysWholeSeededGamesToTheirEnd) {
    int points = 0;
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Randomize(seed);
        TGame game;
        game.NewGame();
        game.StartOrPause();
        int moves = 0;
        while (game.Phase() != TPhase::Over) {
            game.Tick();
            if (game.Phase() == TPhase::Over) {
                break;
            }
            const TBoardView view = ViewOf(game);
            const int c = ChooseColumn(view);
            ASSERT_GE(c, 0);
            ASSERT_TRUE(game.Arrow(c)) << "closed column " << c;
            ASSERT_LT(++moves, 100000);
        }
        EXPECT_EQ(game.ColumnsLeft(), 0);
        points += game.Score();
    }
    // One game may be short, but three together are far above what a greedy player makes
    // (about 27 a game) and a random one (about 2.5): the search is in use.
    EXPECT_GT(points, 3 * 50);
}

}  // namespace
