// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// A table written whole, for the tests that set one up through the game's own save: the game
// itself only ever changes the table it reads.
#pragma once

#include <string>
#include <vector>

namespace rtl {

// The same as UpdateTextFile writing `lines` without reading; a missing `path` is created.
void ReplaceTextFile(const std::string& path, const std::string& tmpPath,
                     const std::vector<std::string>& lines);

}  // namespace rtl
