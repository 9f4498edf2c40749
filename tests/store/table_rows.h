// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The dialog's rows as the store's tests write and compare them.
#pragma once

#include <string>
#include <vector>

#include "highscores/store.h"

using Lines = std::vector<std::string>;

// The grid as the dialog holds it: `filled` then empty rows up to 25.
inline std::vector<hs::Row> Grid(std::vector<hs::Row> filled) {
    while (filled.size() < std::size_t(hs::kMaxPlayers)) {
        filled.push_back(hs::Row{});
    }
    return filled;
}

inline std::string Show(const std::vector<hs::Row>& rows) {
    std::string text;
    for (const hs::Row& row : rows) {
        text += "[" + row.name + "|" + row.score + "]";
    }
    return text;
}
