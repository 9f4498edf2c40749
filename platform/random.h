// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The game's random draws: MT19937, seeded once, a draw from n being the top 32 bits of the
// 64-bit product of the next output and n.
#pragma once

#include <cstdint>

void Randomize(std::uint32_t seed);
std::int32_t Random(std::int32_t n);
