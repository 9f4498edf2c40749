// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The dialog's merge: what a save changed in hi.txt while the dialog was open, applied over the
// dialog's rows. Plain C++.
#pragma once

#include <string>
#include <vector>

#include "highscores/store.h"

namespace hs {

// Player lines of `current` that were not in `loaded` (a save made while the dialog was open)
// applied over `rows` like a save applies a score: a player in the table keeps the larger score,
// a player not in it takes the place of the last empty row, while one is left. A row so changed
// moves to where its score belongs, so a table that was best first stays so.
void MergeChangedLines(std::vector<Row>& rows, const std::vector<std::string>& loaded,
                       const std::vector<std::string>& current);

}  // namespace hs
