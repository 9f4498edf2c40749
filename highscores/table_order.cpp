// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
#include "highscores/table_order.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace hs {

namespace {

// Counts over the positions 0 to n-1 (a Fenwick tree): how many are marked before a position,
// and which is the k-th marked one, each in logarithmic time.
class PositionTally {
public:
    PositionTally(std::size_t n, bool allMarked) : tree_(n + 1, 0) {
        if (allMarked) {
            for (std::size_t i = 1; i <= n; ++i) {
                tree_[i] = i & (0 - i);
            }
        }
    }
    void Add(std::size_t position, int delta) {
        for (std::size_t i = position + 1; i < tree_.size(); i += i & (0 - i)) {
            tree_[i] += delta;
        }
    }
    // Marked positions below `end`.
    std::size_t Before(std::size_t end) const {
        std::size_t count = 0;
        for (std::size_t i = end; i > 0; i -= i & (0 - i)) {
            count += std::size_t(tree_[i]);
        }
        return count;
    }
    // The marked position with `k` marked ones before it.
    std::size_t Nth(std::size_t k) const {
        std::size_t step = 1;
        while (step * 2 < tree_.size()) {
            step *= 2;
        }
        std::size_t at = 0;
        for (; step > 0; step /= 2) {
            if (at + step < tree_.size() && std::size_t(tree_[at + step]) <= k) {
                at += step;
                k -= std::size_t(tree_[at]);
            }
        }
        return at;
    }

private:
    std::vector<int> tree_;
};

}  // namespace

// The dialog's exchange sort (for i < j, rows i and j change places when j's value is greater)
// takes the greatest value first; what it does to the rows of one value depends only on where
// the rows of greater value stand among them in the file, never on smaller ones. Walking the
// file, a row of that value joins the end of a queue, and a row of greater value, once the queue
// has begun, moves the queue's first row to its end; the queue at the end of the file is their
// order. So each value's order comes from counting the greater rows between its own: the
// rotations are kept as an offset into a ring into which each row is inserted, and the places
// in the ring are resolved backwards, last insert first. O(n log n) instead of n squared.
std::vector<std::size_t> ExchangeSortOrder(const std::vector<std::int32_t>& values) {
    const std::size_t n = values.size();
    std::vector<std::size_t> byValue(n);
    for (std::size_t i = 0; i < n; ++i) {
        byValue[i] = i;
    }
    std::stable_sort(byValue.begin(), byValue.end(),
                     [&values](std::size_t a, std::size_t b) { return values[a] > values[b]; });
    PositionTally greater(n, false);
    std::vector<std::size_t> order;
    order.reserve(n);
    for (std::size_t first = 0; first < n;) {
        std::size_t end = first;
        while (end < n && values[byValue[end]] == values[byValue[first]]) {
            ++end;
        }
        const std::size_t size = end - first;
        // Where each row goes into the ring, as the number of rows before it there.
        std::vector<std::size_t> insertAt(size);
        std::size_t offset = 0;
        for (std::size_t t = 0; t < size; ++t) {
            const std::size_t here = byValue[first + t];
            const std::size_t next = t + 1 < size ? byValue[first + t + 1] : n;
            const std::size_t rotations = greater.Before(next) - greater.Before(here + 1);
            insertAt[t] = offset;
            offset = (offset + 1 + rotations) % (t + 1);
        }
        PositionTally free(size, true);
        std::vector<std::size_t> ring(size);
        for (std::size_t t = size; t-- > 0;) {
            const std::size_t slot = free.Nth(insertAt[t]);
            free.Add(slot, -1);
            ring[slot] = byValue[first + t];
        }
        for (std::size_t k = 0; k < size; ++k) {
            order.push_back(ring[(offset + k) % size]);
        }
        for (std::size_t t = first; t < end; ++t) {
            greater.Add(byValue[t], 1);
        }
        first = end;
    }
    return order;
}

}  // namespace hs
