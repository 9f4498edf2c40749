// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The dialog's merge against a pass per changed line.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "highscores/store.h"
#include "highscores/table_merge.h"
#include "platform/rtl.h"
#include "table_rows.h"

namespace {

struct Merge {
    const char* label;
    std::vector<hs::Row> rows;
    Lines loaded;
    Lines current;
    std::string after;
};

TEST(MergeChangedLines, AppliesWhatASaveChangedWhileTheDialogWasOpen) {
    const Lines loaded = {"last,Ann", "Ann,30", "Bob,12"};
    const std::vector<hs::Row> shown = {{"Ann", "    30"}, {"Bob", "    12"}, {}, {}};
    const std::vector<hs::Row> bobDeleted = {{"Ann", "    30"}, {}, {}, {}};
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
    for (const Merge& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<hs::Row> rows = c.rows;
        hs::MergeChangedLines(rows, c.loaded, c.current);
        EXPECT_EQ(Show(rows), c.after);
    }
}

TEST(MergeChangedLines, RaisedRowsNewPlayersAndTies) {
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
    for (const Merge& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<hs::Row> rows = c.rows;
        hs::MergeChangedLines(rows, c.loaded, c.current);
        EXPECT_EQ(Show(rows), c.after);
    }
}

TEST(MergeChangedLines, TablesAtTheSizeLimit) {
    {
        // Every row of one player, and every line of the rewritten file that player's again.
        const Lines loaded = LinesToTheLimit("last,a", [](std::size_t) { return "a,0"; });
        const Lines current = LinesToTheLimit("last,a", [](std::size_t) { return "a,1"; });
        std::vector<hs::Row> rows = hs::LoadTable(loaded);
        hs::MergeChangedLines(rows, loaded, current);
        ASSERT_EQ(rows.size(), loaded.size() - 1);
        for (const hs::Row& row : rows) {
            ASSERT_EQ(Show({row}), "[a|     1]");
        }
    }
    {
        // Every row deleted, and as many new players as the rewritten file holds, each better
        // than the one before.
        const Lines loaded =
            LinesToTheLimit("last,a", [](std::size_t i) { return std::to_string(i) + ",0"; });
        const Lines current = LinesToTheLimit("last,a", [](std::size_t i) {
            return std::to_string(i) + "," + std::to_string(i + 1);
        });
        std::vector<hs::Row> rows(loaded.size() - 1);
        hs::MergeChangedLines(rows, loaded, current);
        ASSERT_EQ(rows.size(), loaded.size() - 1);
        const std::size_t added = current.size() - 1;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::string name = std::to_string(added - 1 - i);
            const std::string score = hs::PadScore(std::to_string(added - i));
            ASSERT_EQ(Show({rows[i]}), i < added ? "[" + name + "|" + score + "]" : "[|]") << i;
        }
    }
}

// The merge as first written: every changed line applied by passes over all the rows, each
// row's score converted at every pass. The reference for the rows the merge leaves.
namespace merge_reference {

std::size_t PlaceFor(const std::vector<hs::Row>& rows, const std::string& score) {
    std::int32_t value = 0;
    const bool converts = rtl::TryStrToInt(score, value);
    std::size_t after = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].Empty()) {
            continue;
        }
        std::int32_t other = 0;
        if (converts && rtl::TryStrToInt(rows[i].score, other) && other < value) {
            return i;
        }
        after = i + 1;
    }
    return after;
}

bool RaiseHeldRows(std::vector<hs::Row>& rows, const hs::Line& line) {
    bool held = false;
    std::vector<hs::Row> raised;
    for (auto row = rows.begin(); row != rows.end();) {
        if (row->Empty() || row->name != line.name) {
            ++row;
            continue;
        }
        held = true;
        std::int32_t shown = 0;
        std::int32_t saved = 0;
        if (rtl::TryStrToInt(row->score, shown) && rtl::TryStrToInt(line.field, saved) &&
            saved > shown) {
            raised.push_back(hs::Row{line.name, hs::PadScore(rtl::IntToStr(saved))});
            row = rows.erase(row);
        } else {
            ++row;
        }
    }
    for (const hs::Row& row : raised) {
        rows.insert(rows.begin() + std::ptrdiff_t(PlaceFor(rows, row.score)), row);
    }
    return held;
}

void InsertNewPlayer(std::vector<hs::Row>& rows, const hs::Line& line) {
    const auto empty =
        std::find_if(rows.rbegin(), rows.rend(), [](const hs::Row& row) { return row.Empty(); });
    if (empty == rows.rend()) {
        return;
    }
    rows.erase(std::next(empty).base());
    const hs::Row row{line.name, hs::PadScore(line.field)};
    rows.insert(rows.begin() + std::ptrdiff_t(PlaceFor(rows, row.score)), row);
}

void MergeChangedLines(std::vector<hs::Row>& rows, const Lines& loaded, const Lines& current) {
    std::map<std::string, int> unchanged;
    for (const std::string& raw : loaded) {
        const std::optional<hs::Line> line = hs::ParseLine(raw);
        if (line && !line->IsLastPlayer()) {
            ++unchanged[rtl::Trim(raw)];
        }
    }
    for (const std::string& raw : current) {
        const std::optional<hs::Line> line = hs::ParseLine(raw);
        if (!line || line->IsLastPlayer() || line->name.empty()) {
            continue;
        }
        const auto same = unchanged.find(rtl::Trim(raw));
        if (same != unchanged.end() && same->second > 0) {
            --same->second;
            continue;
        }
        if (!RaiseHeldRows(rows, *line)) {
            InsertNewPlayer(rows, *line);
        }
    }
}

}  // namespace merge_reference

TEST(MergeChangedLines, SameRowsAsOnePassPerLineOnManyTables) {
    // Few names and few scores, so that a player holds several rows and ties abound; the same
    // value written several ways, the extremes, scores that do not convert; rows as the dialog
    // shows them (best first, some deleted) or in any order, empty ones among them.
    const char* const names[] = {"Ann", "Bob", "Cid", "Dan", "Eve", "Fay"};
    const char* const scores[] = {"0",  "1",  "3",          "3",           "7", "12",
                                  "$3", " 7", "2147483647", "-2147483648", "-1"};
    const char* const bad[] = {"xx", "", "1y", "9999999999", "-"};
    std::mt19937 draw(20261222);
    for (int table = 0; table < 5300; ++table) {
        const bool large = table >= 5000;
        const unsigned nameKinds = 1 + draw() % 6;
        const unsigned scoreKinds = 1 + draw() % 11;
        const bool withBad = draw() % 3 == 0;
        const auto name = [&] { return std::string(names[draw() % nameKinds]); };
        const auto score = [&] {
            return std::string(withBad && draw() % 6 == 0 ? bad[draw() % 5]
                                                          : scores[draw() % scoreKinds]);
        };

        Lines loaded = {"last," + name()};
        for (int n = int(draw() % (large ? 150 : 12)); n > 0; --n) {
            loaded.push_back(name() + "," + score());
        }
        std::vector<hs::Row> rows;
        if (draw() % 2 == 0) {
            try {
                rows = hs::LoadTable(loaded);
            } catch (const rtl::ConvertError&) {
            }
        } else {
            for (int n = int(draw() % (large ? 150 : 12)); n > 0; --n) {
                rows.push_back(hs::Row{name(), hs::PadScore(score())});
            }
        }
        for (hs::Row& row : rows) {
            if (draw() % 5 == 0) {
                // A deleted row; now and then one whose score text stayed.
                row = hs::Row{"", draw() % 4 == 0 ? row.score : ""};
            }
        }
        if (draw() % 2 == 0) {
            rows = Grid(rows);
        }
        for (int n = int(draw() % 3); n > 0; --n) {
            rows.push_back(hs::Row{});
        }

        // What the file holds at the store: the loaded lines kept, dropped, given a new score
        // or other blanks, among new lines of every kind.
        Lines current;
        for (const std::string& line : loaded) {
            switch (draw() % 6) {
                case 0:
                    break;
                case 1:
                    current.push_back(hs::ParseLine(line)->name + "," + score());
                    break;
                case 2:
                    current.push_back("  " + line + " \r");
                    break;
                default:
                    current.push_back(line);
            }
        }
        for (int n = int(draw() % (large ? 200 : 10)); n > 0; --n) {
            Lines added;
            switch (draw() % 8) {
                case 0:
                    added = {"last," + name()};
                    break;
                case 1:
                    added = {draw() % 2 == 0 ? "77" : "," + score(), ""};
                    break;
                case 2:
                    if (!current.empty()) {
                        added = {current[draw() % current.size()]};
                    }
                    break;
                case 3: {  // one player saved again and again, better each time
                    const std::string who = name();
                    for (int value = int(draw() % 5); value < 14; value += 1 + int(draw() % 3)) {
                        added.push_back(who + "," + std::to_string(value));
                    }
                    break;
                }
                default:
                    added = {name() + "," + score()};
            }
            current.insert(current.begin() + std::ptrdiff_t(draw() % (current.size() + 1)),
                           added.begin(), added.end());
        }

        std::vector<hs::Row> merged = rows;
        hs::MergeChangedLines(merged, loaded, current);
        std::vector<hs::Row> expected = rows;
        merge_reference::MergeChangedLines(expected, loaded, current);
        SCOPED_TRACE("table " + std::to_string(table) + ": " + Show(rows));
        ASSERT_EQ(Show(merged), Show(expected));
    }
}

}  // namespace
