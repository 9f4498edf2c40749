// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
#include "highscores/table_merge.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/rtl.h"

namespace hs {

namespace {

// Where a row of `score` goes: before the first filled row of a lower score, otherwise after the
// last filled row. Scores that do not convert are passed over.
std::size_t PlaceFor(const std::vector<Row>& rows, const std::string& score) {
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

// The line over the rows that hold its player: each keeps the larger score, and those that took
// the saved one move, side by side, to where it belongs. False when no row holds the player.
bool RaiseHeldRows(std::vector<Row>& rows, const Line& line) {
    std::int32_t saved = 0;
    const bool converts = rtl::TryStrToInt(line.field, saved);
    bool held = false;
    const auto kept = std::remove_if(rows.begin(), rows.end(), [&](const Row& row) {
        if (row.Empty() || row.name != line.name) {
            return false;
        }
        held = true;
        std::int32_t shown = 0;
        return converts && rtl::TryStrToInt(row.score, shown) && saved > shown;
    });
    const std::size_t raised = std::size_t(std::distance(kept, rows.end()));
    if (raised > 0) {
        rows.erase(kept, rows.end());
        const Row row{line.name, PadScore(rtl::IntToStr(saved))};
        rows.insert(rows.begin() + std::ptrdiff_t(PlaceFor(rows, row.score)), raised, row);
    }
    return held;
}

// A player no row holds takes the place of the last empty row, while one is left.
void InsertNewPlayer(std::vector<Row>& rows, const Line& line) {
    const auto empty =
        std::find_if(rows.rbegin(), rows.rend(), [](const Row& row) { return row.Empty(); });
    if (empty == rows.rend()) {
        return;
    }
    rows.erase(std::next(empty).base());
    const Row row{line.name, PadScore(line.field)};
    rows.insert(rows.begin() + std::ptrdiff_t(PlaceFor(rows, row.score)), row);
}

}  // namespace

// Each changed line is applied in turn, as a save would apply it, by a pass over the rows.
void MergeChangedLines(std::vector<Row>& rows, const std::vector<std::string>& loaded,
                       const std::vector<std::string>& current) {
    std::map<std::string, int> unchanged;
    for (const std::string& raw : loaded) {
        const std::optional<Line> line = ParseLine(raw);
        if (line && !line->IsLastPlayer()) {
            ++unchanged[rtl::Trim(raw)];
        }
    }
    for (const std::string& raw : current) {
        const std::optional<Line> line = ParseLine(raw);
        // A line without a name could never fill a row.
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

}  // namespace hs
