// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The high-score dialog's two edits of its rows, Delete and Reset, as plain functions: the dialog
// and the fuzz target make them the same way. No GUI code here.
#pragma once

#include <string>
#include <vector>

#include "highscores/store.h"

namespace hs {

enum class DeleteOutcome {
    Deleted,        // every row that held the name is now an empty row
    NoName,         // an empty name deletes nothing
    DefaultPlayer,  // the default player is never deleted
    NotFound,       // no row holds the name
};

// Delete: every row whose name is `name` becomes an empty row; the rows are unchanged unless the
// outcome is Deleted.
DeleteOutcome DeletePlayer(std::vector<Row>& rows, const std::string& name);

// Reset: every row empty but the first, which holds the default player with a score of 0.
void ResetTable(std::vector<Row>& rows);

}  // namespace hs
