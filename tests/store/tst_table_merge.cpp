// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The dialog's merge: what a save changed while the dialog was open, over its rows.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "highscores/store.h"
#include "highscores/table_merge.h"
#include "table_rows.h"

namespace {

// One case runs a merge over a table as the dialog shows it: `rows` is what the dialog holds,
// possibly edited, `loaded` the lines of the file when it was opened, and `current` the lines a
// later save left there. ExpectMerged feeds the three to MergeChangedLines and compares the result
// with `after`, written as Show prints it: "[name|score]" per row, "[|]" for an empty one. The
// tests differ only in how they build the three inputs, and the last one builds them at the file's
// size limit.
struct Merge {
    const char* label;
    std::vector<hs::Row> rows;
    Lines loaded;
    Lines current;
    std::string after;
};

// Taking the array by reference lets N be deduced from the case list, so a case can be added
// without touching a count.
template <std::size_t N>
void ExpectMerged(const Merge (&cases)[N]) {
    for (const Merge& c : cases) {
        SCOPED_TRACE(c.label);
        // The merge edits the rows in place and the cases are const, so each case works on a copy.
        std::vector<hs::Row> rows = c.rows;
        hs::MergeChangedLines(rows, c.loaded, c.current);
        EXPECT_EQ(Show(rows), c.after);
    }
}

// A line counts as changed when `current` holds it and `loaded` does not, and only such lines
// touch the rows. Bob,40 against a loaded Bob,12 is changed: 40 beats the row's 12, so the row
// takes it, and 40 beats Ann's 30, so the row moves above hers.
TEST(MergeChangedLines, AppliesWhatASaveChangedWhileTheDialogWasOpen) {
    const Lines loaded = {"last,Ann", "Ann,30", "Bob,12"};
    // Scores are right-aligned to six characters, as the table holds them. The two empty rows are
    // the room that new players can take.
    const std::vector<hs::Row> shown = {{"Ann", "    30"}, {"Bob", "    12"}, {}, {}};
    // Bob's row is emptied while `loaded` still has his line. Comparing the rows with the file
    // alone could not tell this deletion from a player a save has just added.
    const std::vector<hs::Row> bobDeleted = {{"Ann", "    30"}, {}, {}, {}};
    // The number of rows stays fixed: with no empty row left, Cid,5 is dropped instead of pushing
    // Bob out. A changed line raises only the rows it beats: Bob,9 lifts the row with 1, leaves
    // the row with 50, and the lifted row then sorts below it. A score that does not convert
    // cannot be compared, so Cid's 20 passes "xx" and stops before 12, while Dan's "zz" goes last.
    const Merge cases[] = {
        {"nothing changed", shown, loaded, loaded, "[Ann|    30][Bob|    12][|][|]"},
        {"only blanks and line ends changed",
         shown,
         loaded,
         {"last,Ann\r", "  Ann,30", "", "Bob,12 \t"},
         "[Ann|    30][Bob|    12][|][|]"},
        {"a deleted player whose line did not change stays deleted",
         bobDeleted,
         loaded,
         {"last,Bob", "Ann,30", "Bob,12"},
         "[Ann|    30][|][|][|]"},
        {"a better score of a player in the table",
         shown,
         loaded,
         {"last,Bob", "Ann,30", "Bob,20"},
         "[Ann|    30][Bob|    20][|][|]"},
        {"a lower score leaves the row",
         shown,
         loaded,
         {"last,Bob", "Ann,30", "Bob,3"},
         "[Ann|    30][Bob|    12][|][|]"},
        {"a raised score moves its row up",
         shown,
         loaded,
         {"last,Bob", "Ann,30", "Bob,40"},
         "[Bob|    40][Ann|    30][|][|]"},
        {"a new player goes where its score belongs, past empty rows",
         {{"Ann", "    30"}, {}, {"Bob", "    12"}, {}},
         loaded,
         {"last,Cid", "Ann,30", "Bob,12", "Cid,5"},
         "[Ann|    30][|][Bob|    12][Cid|     5]"},
        {"a new best player goes first",
         {{"Ann", "    30"}, {"Cid", "    10"}, {}},
         {"last,Ann", "Ann,30", "Cid,10"},
         {"last,Dan", "Ann,30", "Cid,10", "Dan,50"},
         "[Dan|    50][Ann|    30][Cid|    10]"},
        {"a new player between two, an empty row between them",
         {{"Ann", "    30"}, {}, {"Bob", "    12"}},
         loaded,
         {"last,Cid", "Ann,30", "Bob,12", "Cid,20"},
         "[Ann|    30][Cid|    20][Bob|    12]"},
        {"a new player with a score equal to a row's goes after it",
         {{"Ann", "    30"}, {"Bob", "    12"}, {}},
         loaded,
         {"last,Cid", "Ann,30", "Bob,12", "Cid,12"},
         "[Ann|    30][Bob|    12][Cid|    12]"},
        {"a deleted player held twice, both lines unchanged, stays deleted",
         bobDeleted,
         {"last,Ann", "Ann,30", "Bob,12", "Bob,12"},
         {"last,Ann", "Ann,30", "Bob,12", "Bob,12"},
         "[Ann|    30][|][|][|]"},
        {"a deleted player saved again comes back in its place",
         bobDeleted,
         loaded,
         {"last,Bob", "Ann,30", "Bob,40"},
         "[Bob|    40][Ann|    30][|][|]"},
        {"no empty row left",
         {{"Ann", "    30"}, {"Bob", "    12"}},
         loaded,
         {"Ann,30", "Bob,12", "Cid,5"},
         "[Ann|    30][Bob|    12]"},
        {"every row of the player",
         {{"Bob", "     1"}, {"Bob", "    50"}, {}},
         {"Bob,1", "Bob,50"},
         {"Bob,9", "Bob,50"},
         "[Bob|    50][Bob|     9][|]"},
        {"a score that does not convert leaves the row",
         {{"Ann", "    xx"}, {"Bob", "    12"}},
         {"Ann,xx", "Bob,12"},
         {"Ann,40", "Bob,1x"},
         "[Ann|    xx][Bob|    12]"},
        {"scores that do not convert are passed over",
         {{"Ann", "    xx"}, {"Bob", "    12"}, {}, {}},
         {"Ann,xx", "Bob,12"},
         {"Ann,xx", "Bob,12", "Cid,20", "Dan,zz"},
         "[Ann|    xx][Cid|    20][Bob|    12][Dan|    zz]"},
        {"a new player's second line meets the row it took",
         {{"Ann", "    30"}, {}},
         {"Ann,30"},
         {"Ann,30", "Cid,5", "Cid,5"},
         "[Ann|    30][Cid|     5]"},
        {"a changed line held twice in the file fills one row",
         {{}, {}, {}},
         {"Cid,5"},
         {"Cid,5", "Cid,5"},
         "[Cid|     5][|][|]"},
        {"last-player lines and nameless lines make no row",
         {{}, {}},
         {},
         {"last,Zed", "77", ",5"},
         "[|][|]"},
    };
    ExpectMerged(cases);
}

// These cases fix the finer rules: what counts as changed when a line repeats, where equal scores
// land, and which text a row shows after a raise.
TEST(MergeChangedLines, RaisedRowsNewPlayersAndTies) {
    // Lines are matched by count: Bob,12 held twice now and once at loading leaves one changed
    // copy, enough to bring back a deleted Bob. Values are compared as numbers, so $3 and 3 are
    // equal and the row keeps its text, while 0x4 beats $3 and is shown as 4. A new player's text
    // is kept instead, so $10 stays $10. With an empty row on each side of Ann, Cid takes the last
    // one and Ann moves down into it.
    const Merge cases[] = {
        {"raised rows of one player go side by side where their score belongs",
         {{"Bob", "    50"}, {"Ann", "    30"}, {"Bob", "     9"}, {"Bob", "     1"}, {}},
         {"Bob,50", "Ann,30", "Bob,9", "Bob,1"},
         {"Bob,50", "Ann,30", "Bob,20", "Bob,1"},
         "[Bob|    50][Ann|    30][Bob|    20][Bob|    20][|]"},
        {"a raised score equal to a row's goes after it",
         {{"Ann", "    20"}, {"Bob", "     5"}, {}},
         {"Ann,20", "Bob,5"},
         {"Ann,20", "Bob,20"},
         "[Ann|    20][Bob|    20][|]"},
        {"a raised row shows the saved value in decimal",
         {{"Ann", "    $3"}},
         {"Ann,$3"},
         {"Ann,0x4"},
         "[Ann|     4]"},
        {"the same value written otherwise leaves the row",
         {{"Ann", "    $3"}},
         {"Ann,$3"},
         {"Ann,3"},
         "[Ann|    $3]"},
        {"the extremes of 32 bits",
         {{"Ann", "-2147483648"}, {}},
         {"Ann,-2147483648"},
         {"Ann,2147483647"},
         "[Ann|2147483647][|]"},
        {"one player's lines raise the row in turn, the best wins",
         {{"Ann", "     5"}, {}},
         {"Ann,5"},
         {"Ann,7", "Ann,6", "Ann,9"},
         "[Ann|     9][|]"},
        {"a new player raised by a later line",
         {{"Ann", "    30"}, {}},
         {"Ann,30"},
         {"Ann,30", "Cid,5", "Cid,40"},
         "[Cid|    40][Ann|    30]"},
        {"a new player's score is shown as written",
         {{"Ann", "    30"}, {}},
         {"Ann,30"},
         {"Ann,30", "Cid,$10"},
         "[Ann|    30][Cid|   $10]"},
        {"the last empty row is taken, the others stay",
         {{}, {"Ann", "    30"}, {}},
         {"Ann,30"},
         {"Ann,30", "Cid,40"},
         "[|][Cid|    40][Ann|    30]"},
        {"a deleted row whose score text stayed is an empty row",
         {{"Ann", "    30"}, {"", "    12"}},
         {"Ann,30", "Bob,12"},
         {"Ann,30", "Bob,12", "Cid,5"},
         "[Ann|    30][Cid|     5]"},
        {"a table not best first: before the first lower row",
         {{"Ann", "     5"}, {"Bob", "    30"}, {}},
         {"Ann,5", "Bob,30"},
         {"Ann,5", "Bob,30", "Cid,10"},
         "[Cid|    10][Ann|     5][Bob|    30]"},
        {"a line held more often than loaded is changed",
         {{"Ann", "    30"}, {}, {}},
         {"Ann,30", "Bob,12"},
         {"Ann,30", "Bob,12", "Bob,12"},
         "[Ann|    30][Bob|    12][|]"},
        {"names are compared byte for byte",
         {{"Ann", "    30"}, {}},
         {"Ann,30"},
         {"ann,50"},
         "[ann|    50][Ann|    30]"},
        {"a table of empty rows takes new players best first",
         {{}, {}, {}},
         {},
         {"last,Ann", "Ann,5", "Bob,9", "Cid,1"},
         "[Bob|     9][Ann|     5][Cid|     1]"},
        {"one row",
         {{"Ann", "     5"}},
         {"last,Ann", "Ann,5"},
         {"last,Ann", "Ann,9"},
         "[Ann|     9]"},
        {"no rows at all", {}, {}, {"Ann,5"}, ""},
    };
    ExpectMerged(cases);
}

// Both blocks fill the file to its limit, once with one name that each changed line must match
// against all the rows, and once with names that each need a row of their own.
TEST(MergeChangedLines, TablesAtTheSizeLimit) {
    {
        // Every row of one player, and every line of the rewritten file that player's again.
        const Lines loaded = LinesToTheLimit("last,a", [](std::size_t) { return "a,0"; });
        // The new lines are as long as the loaded ones, so both files hold the same number of
        // them, and none of the a,1 lines is in `loaded`.
        const Lines current = LinesToTheLimit("last,a", [](std::size_t) { return "a,1"; });
        std::vector<hs::Row> rows = hs::LoadTable(loaded);
        hs::MergeChangedLines(rows, loaded, current);
        // One line fewer than the file has: the last-player line makes no row.
        ASSERT_EQ(rows.size(), loaded.size() - 1);
        for (const hs::Row& row : rows) {
            // ASSERT ends the test at the first wrong row, so a failure does not print one message
            // for each row of a huge table.
            ASSERT_EQ(Show({row}), "[a|     1]");
        }
    }
    {
        // Every row deleted, and as many new players as the rewritten file holds, each better
        // than the one before.
        const Lines loaded =
            LinesToTheLimit("last,a", [](std::size_t i) { return std::to_string(i) + ",0"; });
        // Player i scores i + 1, so each line goes above all the rows added before it and moves
        // them down. From i = 9 on these lines are longer than the loaded "i,0", as in 9,10
        // against 9,0, so fewer of them fit the file and some rows must stay empty.
        const Lines current = LinesToTheLimit("last,a", [](std::size_t i) {
            return std::to_string(i) + "," + std::to_string(i + 1);
        });
        // Value-made rows have no name and no score, which is the table after each player was
        // deleted in the dialog.
        std::vector<hs::Row> rows(loaded.size() - 1);
        hs::MergeChangedLines(rows, loaded, current);
        ASSERT_EQ(rows.size(), loaded.size() - 1);
        const std::size_t added = current.size() - 1;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // The last player added is the best and stands first. With 3 added, row 0 is player 2
            // with score 3, row 1 player 1 with 2, and row 2 player 0 with 1.
            const std::string name = std::to_string(added - 1 - i);
            const std::string score = hs::PadScore(std::to_string(added - i));
            // Rows from `added` on were not needed and must still be empty.
            ASSERT_EQ(Show({rows[i]}), i < added ? "[" + name + "|" + score + "]" : "[|]") << i;
        }
    }
}

}  // namespace
