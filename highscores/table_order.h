// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The order of the dialog's table: where its exchange sort leaves each row, found without
// making the exchanges. Plain C++, checked against the exchange sort itself in the tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hs {

// The order in which the dialog's exchange sort leaves rows of these values: for i from the
// first row and j after it, rows i and j change places when j's value is greater. Equal values
// are never exchanged. Indexes into `values`; O(n log n).
std::vector<std::size_t> ExchangeSortOrder(const std::vector<std::int32_t>& values);

}  // namespace hs
