// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The dialog's rows as the store's tests write and compare them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "highscores/store.h"
#include "platform/textfile.h"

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

// As many lines `line(0)`, `line(1)` ... as a file the game still reads holds, each ended by LF
// alone, after `first`.
template <class Make>
Lines LinesToTheLimit(const std::string& first, Make line) {
    Lines lines = {first};
    std::size_t bytes = first.size() + 1;
    for (std::size_t i = 0;; ++i) {
        std::string next = line(i);
        if (bytes + next.size() + 1 > rtl::kMaxTextFileBytes) {
            return lines;
        }
        bytes += next.size() + 1;
        lines.push_back(std::move(next));
    }
}
