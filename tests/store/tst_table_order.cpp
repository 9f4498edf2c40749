// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The dialog's order: best first, ties as its exchange sort leaves them, and its error.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <tuple>
#include <vector>

#include "highscores/store.h"
#include "platform/rtl.h"
#include "table_rows.h"
#include "temp_dir.h"

namespace {

// Player lines p0, p1 ... with these score fields.
Lines Numbered(const std::vector<std::string>& scores) {
    Lines lines = {"last,p0"};
    for (std::size_t i = 0; i < scores.size(); ++i) {
        lines.push_back("p" + std::to_string(i) + "," + scores[i]);
    }
    return lines;
}

TEST(LoadTable, TiesAsTheExchangesLeaveThem) {
    // For i from the first row and j after it, rows i and j change places when j's value is
    // greater: a greater row carries the row it passes to its own place.
    const std::tuple<const char*, std::vector<std::string>, std::string> cases[] = {
        {"a greater last row passes both ties",
         {"5", "5", "7"},
         "[p2|     7][p1|     5][p0|     5]"},
        {"a greater middle row swaps with the first only",
         {"5", "7", "5"},
         "[p1|     7][p0|     5][p2|     5]"},
        {"ascending: every exchange",
         {"1", "2", "3", "4"},
         "[p3|     4][p2|     3][p1|     2][p0|     1]"},
        {"one greater row among ties sends the first tie to its place",
         {"1", "1", "1", "9", "1"},
         "[p3|     9][p1|     1][p2|     1][p0|     1][p4|     1]"},
        {"the greatest last sends the first to the end",
         {"1", "1", "1", "1", "2"},
         "[p4|     2][p1|     1][p2|     1][p3|     1][p0|     1]"},
        {"all equal: no exchange",
         {"4", "4", "4", "4"},
         "[p0|     4][p1|     4][p2|     4][p3|     4]"},
        {"one value written several ways is one value",
         {"3", "$3", " 7", "0x3"},
         "[p2|     7][p1|    $3][p0|     3][p3|   0x3]"},
        {"the extremes of 32 bits",
         {"-2147483648", "2147483647", "0"},
         "[p1|2147483647][p2|     0][p0|-2147483648]"},
        {"negative below zero", {"-1", "0", "-5"}, "[p1|     0][p0|    -1][p2|    -5]"},
    };
    for (const auto& [label, scores, rows] : cases) {
        SCOPED_TRACE(label);
        EXPECT_EQ(Show(hs::LoadTable(Numbered(scores))), rows);
    }
}

TEST(LoadTable, PlayersOfOneNameAreRowsOfTheirOwn) {
    EXPECT_EQ(Show(hs::LoadTable({"last,Ann", "Ann,5", "Ann,9", "Bob,5", "Ann,5"})),
              "[Ann|     9][Ann|     5][Bob|     5][Ann|     5]");
}

TEST(LoadTable, TheFirstBadScoreTheSortMeetsIsTheError) {
    // The sort's first comparison converts the second row, then the first; then each further
    // row in file order.
    const std::tuple<const char*, Lines, std::string> cases[] = {
        {"the second row before the first", {"A,x", "B,y"}, "y"},
        {"the first before the third", {"A,x", "B,1", "C,z"}, "x"},
        {"the third before the fourth", {"A,1", "B,2", "C,z", "D,w"}, "z"},
        {"last-player lines are no rows", {"last,A", "A,x", "last,B", "B,1"}, "x"},
        {"text after the digits", {"A,1", "B,2", "C,3 4"}, "3 4"},
        {"an empty field", {"A,1", "B,"}, ""},
        {"a value past 32 bits", {"A,1", "B,2", "C,2147483648"}, "2147483648"},
    };
    for (const auto& [label, lines, text] : cases) {
        SCOPED_TRACE(label);
        EXPECT_EQ(ErrorMessage<rtl::ConvertError>([&] { hs::LoadTable(lines); }),
                  "\"" + text + "\" is an invalid integer");
    }
}

TEST(LoadTable, ATableAtTheSizeLimitIsSortedAsTheExchangesLeaveIt) {
    // As many player lines as the file holds: in ascending order, every exchange the sort can
    // make; all tied but the last, which carries the first to the end.
    const Lines ascending =
        LinesToTheLimit("last,a", [](std::size_t i) { return "a," + std::to_string(i); });
    const std::vector<hs::Row> sorted = hs::LoadTable(ascending);
    ASSERT_EQ(sorted.size(), ascending.size() - 1);
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        ASSERT_EQ(sorted[i].score, hs::PadScore(std::to_string(sorted.size() - 1 - i))) << i;
    }

    Lines tied = LinesToTheLimit("last,0", [](std::size_t i) { return std::to_string(i) + ",1"; });
    const std::size_t n = tied.size() - 1;
    tied.back() = std::to_string(n - 1) + ",2";
    const std::vector<hs::Row> rows = hs::LoadTable(tied);
    ASSERT_EQ(rows.size(), n);
    EXPECT_EQ(rows.front().name, std::to_string(n - 1));
    EXPECT_EQ(rows.front().score, "     2");
    for (std::size_t i = 1; i + 1 < n; ++i) {
        ASSERT_EQ(rows[i].name, std::to_string(i));
    }
    EXPECT_EQ(rows.back().name, "0");
}

}  // namespace
