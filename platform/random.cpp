// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
#include "platform/random.h"

#include <random>

namespace {
// Both functions share one generator, created on first use, so seeding restarts the sequence for
// all later draws.
std::mt19937& Generator() {
    static std::mt19937 generator;
    return generator;
}
}  // namespace

void Randomize(std::uint32_t seed) {
    Generator().seed(seed);
}

std::int32_t Random(std::int32_t n) {
    // No output is consumed here, so the sequence stays put.
    if (n <= 0) {
        return 0;
    }
    return std::int32_t((std::uint64_t(Generator()()) * std::uint64_t(n)) >> 32);
}
