// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
#include "highscores/table_edits.h"

namespace hs {

// Empties rows of the score table in place, either those of one player or all of them. Rows are
// blanked and not erased, so the table keeps its length.
DeleteOutcome DeletePlayer(std::vector<Row>& rows, const std::string& name) {
    if (name.empty()) {
        return DeleteOutcome::NoName;
    }
    if (name == kDefaultPlayer) {
        return DeleteOutcome::DefaultPlayer;
    }
    bool deleted = false;
    for (Row& row : rows) {
        if (row.name == name) {
            row = Row{};
            deleted = true;
        }
    }
    return deleted ? DeleteOutcome::Deleted : DeleteOutcome::NotFound;
}

void ResetTable(std::vector<Row>& rows) {
    for (Row& row : rows) {
        row = Row{};
    }
    // front() needs a row, so a table without rows stays without.
    if (!rows.empty()) {
        rows.front() = Row{kDefaultPlayer, PadScore("0")};
    }
}

}  // namespace hs
