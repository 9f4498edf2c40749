// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
#include "highscores/table_merge.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/rtl.h"

namespace hs {

namespace {

// The rows while lines are merged into them, in logarithmic time per row found, taken out or put
// in: a treap ordered by place, each node knowing of its subtree how many rows it holds, whether
// it holds a filled row and an empty one, and the least score among its filled rows that
// convert. One node may stand for several equal rows side by side: the rows of one player that
// one saved line raised. A row only ever goes before a filled row of lower score or after the
// last filled row, never between two of equal score, so such rows stay side by side.
class RowSequence {
public:
    // The tree apart from the rows' texts, so that a walk down it touches little memory.
    struct Node {
        std::size_t count = 1;
        bool empty = false;
        bool converts = false;
        std::int32_t value = 0;
        std::uint32_t priority = 0;
        int left = -1;
        int right = -1;
        int parent = -1;
        std::size_t rows = 0;
        std::size_t empties = 0;
        bool filled = false;
        std::int64_t least = kNone;
    };

    // `more` rows may be placed later.
    RowSequence(std::vector<Row> rows, std::size_t more) {
        nodes_.reserve(rows.size() + more);
        texts_.reserve(rows.size() + more);
        for (Row& row : rows) {
            root_ = Merge(root_, Make(std::move(row), 1));
        }
    }

    const Node& operator[](int node) const { return nodes_[std::size_t(node)]; }
    const Row& RowOf(int node) const { return texts_[std::size_t(node)]; }

    // `count` rows equal to `row` put where a row of its score belongs: before the first filled
    // row with a lower score, otherwise after the last filled row; scores that do not convert
    // are passed over. Returns the new node.
    int Place(Row row, std::size_t count) {
        const int node = Make(std::move(row), count);
        root_ = Insert(root_, PlaceFor(At(node)), node);
        At(root_).parent = -1;
        return node;
    }

    void Erase(int node) {
        Node& gone = At(node);
        const int joined = Merge(gone.left, gone.right);
        const int parent = gone.parent;
        if (parent < 0) {
            root_ = joined;
            if (joined >= 0) {
                At(joined).parent = -1;
            }
            return;
        }
        (At(parent).left == node ? At(parent).left : At(parent).right) = joined;
        for (int up = parent; up >= 0; up = At(up).parent) {
            Pull(up);
        }
    }

    // The last empty row's node, -1 when no row is empty.
    int LastEmpty() const {
        if (root_ < 0 || (*this)[root_].empties == 0) {
            return -1;
        }
        int at = root_;
        for (;;) {
            const Node& node = (*this)[at];
            if (node.right >= 0 && (*this)[node.right].empties > 0) {
                at = node.right;
            } else if (node.empty) {
                return at;
            } else {
                at = node.left;
            }
        }
    }

    // The rows in order; the sequence is spent.
    std::vector<Row> TakeRows() {
        std::vector<Row> rows;
        rows.reserve(RowsIn(root_));
        std::vector<int> path;
        for (int at = root_; at >= 0 || !path.empty();) {
            if (at >= 0) {
                path.push_back(at);
                at = (*this)[at].left;
                continue;
            }
            const Node& node = (*this)[path.back()];
            Row& row = texts_[std::size_t(path.back())];
            rows.insert(rows.end(), node.count - 1, row);
            rows.push_back(std::move(row));
            path.pop_back();
            at = node.right;
        }
        return rows;
    }

private:
    static constexpr std::int64_t kNone = INT64_MAX;

    Node& At(int node) { return nodes_[std::size_t(node)]; }
    std::size_t RowsIn(int node) const { return node < 0 ? 0 : (*this)[node].rows; }

    int Make(Row row, std::size_t count) {
        Node node;
        node.converts = rtl::TryStrToInt(row.score, node.value);
        node.empty = row.Empty();
        node.count = count;
        seed_ ^= seed_ << 13;  // xorshift: a fixed series, so every merge runs the same way
        seed_ ^= seed_ >> 17;
        seed_ ^= seed_ << 5;
        node.priority = seed_;
        nodes_.push_back(node);
        texts_.push_back(std::move(row));
        const int made = int(nodes_.size() - 1);
        Pull(made);
        return made;
    }

    void Pull(int at) {
        Node& node = At(at);
        node.rows = node.count;
        node.empties = node.empty ? 1 : 0;
        node.filled = !node.empty;
        node.least = node.filled && node.converts ? node.value : kNone;
        for (const int child : {node.left, node.right}) {
            if (child < 0) {
                continue;
            }
            Node& sub = At(child);
            sub.parent = at;
            node.rows += sub.rows;
            node.empties += sub.empties;
            node.filled = node.filled || sub.filled;
            node.least = std::min(node.least, sub.least);
        }
    }

    // The number of rows before the place of `row`.
    std::size_t PlaceFor(const Node& row) const {
        std::size_t before = 0;
        if (row.converts && root_ >= 0 && (*this)[root_].least < row.value) {
            for (int at = root_;;) {
                const Node& node = (*this)[at];
                if (node.left >= 0 && (*this)[node.left].least < row.value) {
                    at = node.left;
                    continue;
                }
                before += RowsIn(node.left);
                if (!node.empty && node.converts && node.value < row.value) {
                    return before;
                }
                before += node.count;
                at = node.right;
            }
        }
        if (root_ < 0 || !(*this)[root_].filled) {
            return 0;
        }
        for (int at = root_;;) {
            const Node& node = (*this)[at];
            if (node.right >= 0 && (*this)[node.right].filled) {
                before += RowsIn(node.left) + node.count;
                at = node.right;
            } else if (!node.empty) {
                return before + RowsIn(node.left) + node.count;
            } else {
                at = node.left;
            }
        }
    }

    int Merge(int a, int b) {
        if (a < 0 || b < 0) {
            return a < 0 ? b : a;
        }
        if (At(a).priority > At(b).priority) {
            const int right = Merge(At(a).right, b);
            At(a).right = right;
            Pull(a);
            return a;
        }
        const int left = Merge(a, At(b).left);
        At(b).left = left;
        Pull(b);
        return b;
    }

    // `node` into the tree at `at` with `rows` rows before it; the new root of that tree.
    int Insert(int at, std::size_t rows, int node) {
        if (at < 0) {
            return node;
        }
        if (At(node).priority > At(at).priority) {
            int first = -1;
            int rest = -1;
            Split(at, rows, first, rest);
            At(node).left = first;
            At(node).right = rest;
            Pull(node);
            return node;
        }
        const std::size_t left = RowsIn(At(at).left);
        if (rows <= left) {
            const int sub = Insert(At(at).left, rows, node);
            At(at).left = sub;
        } else {
            const int sub = Insert(At(at).right, rows - left - At(at).count, node);
            At(at).right = sub;
        }
        Pull(at);
        return at;
    }

    // The first `rows` rows into `first`, the rest into `rest`; `rows` falls between nodes.
    void Split(int at, std::size_t rows, int& first, int& rest) {
        if (at < 0) {
            first = rest = -1;
            return;
        }
        const std::size_t left = RowsIn(At(at).left);
        int part = -1;
        if (rows <= left) {
            Split(At(at).left, rows, first, part);
            At(at).left = part;
            rest = at;
        } else {
            Split(At(at).right, rows - left - At(at).count, part, rest);
            At(at).right = part;
            first = at;
        }
        Pull(at);
        if (first >= 0) {
            At(first).parent = -1;
        }
        if (rest >= 0) {
            At(rest).parent = -1;
        }
    }

    std::vector<Node> nodes_;
    std::vector<Row> texts_;
    int root_ = -1;
    std::uint32_t seed_ = 2463534242u;
};

// A player's filled rows, by score for those whose score converts.
struct PlayerRows {
    std::size_t nodes = 0;
    std::multimap<std::int32_t, int> byScore;
};

}  // namespace

// Each changed line is applied in turn as a save would apply it: over the rows that hold the
// player, each keeps the larger score and those that took the saved one move, side by side, to
// where that score belongs; a player no row holds takes the place of the last empty row, while
// one is left, and goes where its score belongs. The rows are kept in a RowSequence and indexed
// by player, so that each line costs a logarithm of the rows, not a pass over them.
void MergeChangedLines(std::vector<Row>& rows, const std::vector<std::string>& loaded,
                       const std::vector<std::string>& current) {
    std::vector<Line> changed;
    {  // the loaded lines' tally goes before the rows' tree is built
        std::unordered_map<std::string, int> unchanged;
        unchanged.reserve(loaded.size());
        for (const std::string& raw : loaded) {
            const std::optional<Line> line = ParseLine(raw);
            if (line && !line->IsLastPlayer()) {
                ++unchanged[rtl::Trim(raw)];
            }
        }
        for (const std::string& raw : current) {
            std::optional<Line> line = ParseLine(raw);
            // A line without a name could never fill a row.
            if (!line || line->IsLastPlayer() || line->name.empty()) {
                continue;
            }
            const auto same = unchanged.find(rtl::Trim(raw));
            if (same != unchanged.end() && same->second > 0) {
                --same->second;
                continue;
            }
            changed.push_back(std::move(*line));
        }
    }
    if (changed.empty()) {
        return;
    }

    const std::size_t count = rows.size();
    RowSequence sequence(std::move(rows), changed.size());
    std::unordered_map<std::string, PlayerRows> players;
    players.reserve(count + changed.size());
    const auto hold = [&](int node) {
        const RowSequence::Node& held = sequence[node];
        PlayerRows& player = players[sequence.RowOf(node).name];
        ++player.nodes;
        if (held.converts) {
            player.byScore.emplace(held.value, node);
        }
    };
    for (std::size_t node = 0; node < count; ++node) {  // the first nodes are the rows
        if (!sequence[int(node)].empty) {
            hold(int(node));
        }
    }
    for (Line& line : changed) {
        PlayerRows& player = players[line.name];
        if (player.nodes > 0) {
            std::int32_t saved = 0;
            if (!rtl::TryStrToInt(line.field, saved)) {
                continue;
            }
            const auto lower = player.byScore.lower_bound(saved);
            std::size_t raised = 0;
            for (auto row = player.byScore.begin(); row != lower; ++row) {
                raised += sequence[row->second].count;
                sequence.Erase(row->second);
                --player.nodes;
            }
            player.byScore.erase(player.byScore.begin(), lower);
            if (raised > 0) {
                hold(sequence.Place(Row{line.name, PadScore(rtl::IntToStr(saved))}, raised));
            }
            continue;
        }
        const int empty = sequence.LastEmpty();
        if (empty < 0) {
            continue;
        }
        sequence.Erase(empty);
        std::string score = PadScore(line.field);
        hold(sequence.Place(Row{std::move(line.name), std::move(score)}, 1));
    }
    rows = sequence.TakeRows();
}

}  // namespace hs
