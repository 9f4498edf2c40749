// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// What the tests and the fuzz target hold every written table to. Plain C++, no Qt.
#pragma once

#include <optional>
#include <string>

namespace hs {

// Why `bytes` is not a table as the game writes it; nullopt when it is. Such a table is a first
// line "last," followed by a name the file can hold or nothing, then player lines of a name the
// file can hold, a comma and the score as the decimal text of a 32-bit integer, with CR LF after
// every line. Every save and every store turns such a table into another one.
std::optional<std::string> TableProblem(const std::string& bytes);

}  // namespace hs
