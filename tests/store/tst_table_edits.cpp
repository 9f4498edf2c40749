// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The dialog's Delete and Reset over plain rows, as the dialog and the fuzz target make them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "highscores/table_edits.h"
#include "table_rows.h"

namespace {

struct Deletion {
    const char* label;
    std::string name;
    hs::DeleteOutcome outcome;
    std::string after;
};

TEST(DeletePlayer, EmptiesEveryRowOfTheNameAndNothingElse) {
    // Bob twice, a row without a name that kept its score text, and the default player.
    const std::vector<hs::Row> rows = {{"Bob", "    20"},
                                       {"Ann", "     9"},
                                       {"Bob", "     3"},
                                       {"", "     1"},
                                       {"Blib", "     0"}};
    const std::string unchanged = Show(rows);
    const Deletion cases[] = {
        {"every row of the player", "Bob", hs::DeleteOutcome::Deleted,
         "[|][Ann|     9][|][|     1][Blib|     0]"},
        {"no name", "", hs::DeleteOutcome::NoName, unchanged},
        {"the default player stays", "Blib", hs::DeleteOutcome::DefaultPlayer, unchanged},
        {"a name no row holds", "Cid", hs::DeleteOutcome::NotFound, unchanged},
        {"names match whole and by case", "bob", hs::DeleteOutcome::NotFound, unchanged},
    };
    for (const Deletion& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<hs::Row> edited = rows;
        EXPECT_EQ(hs::DeletePlayer(edited, c.name), c.outcome);
        EXPECT_EQ(Show(edited), c.after);
    }
}

TEST(ResetTable, LeavesTheDefaultPlayerAloneInTheFirstRow) {
    std::vector<hs::Row> rows = Grid({{"Bob", "    20"}, {"", "     1"}, {"Ann", "     9"}});
    hs::ResetTable(rows);
    EXPECT_EQ(Show(rows), "[Blib|     0]" + Show(std::vector<hs::Row>(rows.size() - 1)));

    std::vector<hs::Row> none;
    hs::ResetTable(none);
    EXPECT_TRUE(none.empty());
}

}  // namespace
