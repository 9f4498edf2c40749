// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The dialog's order against the exchange sort it stands for.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "highscores/store.h"
#include "highscores/table_order.h"
#include "platform/rtl.h"
#include "table_rows.h"

namespace {

// The dialog's sort as first written: both scores converted at every comparison, rows exchanged
// when the later one is greater. The reference for the order and for the error.
std::vector<hs::Row> ExchangeSortReference(const Lines& lines) {
    std::vector<hs::Row> rows;
    for (const std::string& raw : lines) {
        const std::optional<hs::Line> line = hs::ParseLine(raw);
        if (line && !line->IsLastPlayer()) {
            rows.push_back(hs::Row{line->name, line->field});
        }
    }
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        for (std::size_t j = i + 1; j < rows.size(); ++j) {
            const std::int32_t later = rtl::StrToInt(rows[j].score);
            const std::int32_t earlier = rtl::StrToInt(rows[i].score);
            if (later > earlier) {
                std::swap(rows[i], rows[j]);
            }
        }
    }
    for (hs::Row& row : rows) {
        row.score = hs::PadScore(row.score);
    }
    return rows;
}

// The table, or the error's message.
template <class Load>
std::string Outcome(Load load, const Lines& lines) {
    try {
        return Show(load(lines));
    } catch (const rtl::ConvertError& error) {
        return std::string("error: ") + error.what();
    }
}

TEST(LoadTable, SameOrderAndSameErrorAsTheExchangeSortOnManyTables) {
    // Few distinct scores, so that ties abound; the same value written several ways; now and
    // then a score that is no number, in any row.
    const char* const scores[] = {"0", "1", "2", "3", "3", "7", "$3", " 7", "-1", "12"};
    const char* const bad[] = {"x", "", "1y", "9999999999"};
    std::mt19937 draw(20260101);
    for (int table = 0; table < 4000; ++table) {
        const int size = table < 3500 ? int(draw() % 14) : int(draw() % 120);
        const unsigned kinds = 2 + draw() % 9;
        const bool withBad = draw() % 4 == 0;
        Lines lines = {"last,p0"};
        for (int i = 0; i < size; ++i) {
            const std::string score =
                withBad && draw() % 10 == 0 ? bad[draw() % 4] : scores[draw() % kinds];
            lines.push_back("p" + std::to_string(i) + "," + score);
        }
        SCOPED_TRACE("table " + std::to_string(table));
        ASSERT_EQ(Outcome(hs::LoadTable, lines), Outcome(ExchangeSortReference, lines));
    }
}

TEST(ExchangeSortOrder, TiesAsTheExchangesLeaveThem) {
    const std::pair<std::vector<std::int32_t>, std::vector<std::size_t>> cases[] = {
        {{}, {}},
        {{5}, {0}},
        {{5, 5, 7}, {2, 1, 0}},
        {{5, 7, 5}, {1, 0, 2}},
        {{1, 2, 3, 4}, {3, 2, 1, 0}},  // every exchange of the worst case, none of its work
        {{1, 1, 1, 9, 1}, {3, 1, 2, 0, 4}},
        {{4, 4, 4, 4}, {0, 1, 2, 3}},
    };
    for (const auto& [values, order] : cases) {
        EXPECT_EQ(hs::ExchangeSortOrder(values), order);
    }
}

}  // namespace
