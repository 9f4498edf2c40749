// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
#include "game/strategy.h"

#include <algorithm>
#include <cmath>

#include "game/game.h"

namespace {

constexpr int kValues = 9;  // the draws are 1 to 9, evenly
// The draws after the one on display that the search looks at; beyond them a column's state is
// worth its value in the table.
constexpr int kLookAhead = 3;
// What a strike costs in points, and how often a column must take a blib no other column
// wants; both set by playing many seeded games (docs/developers.md).
constexpr double kStrikeCost = 0.6;
constexpr double kForced = 0.03;

// A column's count and total as one number, 0 to 99; and what each blib does to each of them.
constexpr int kStates = kSlotsPerColumn * kTarget;
constexpr int StateOf(int count, int total) {
    return count * kTarget + total;
}

struct TStep {
    std::uint8_t next;  // the state afterwards
    bool scored;
    bool strike;
    double gain;  // the point, less the strike, plus the change in the column's worth
};

// Blib x on a column of count k and total t, by the column rules themselves.
TStep RuleStep(int k, int t, int x) {
    TColumnState column{k, t, true};
    const DropOutcome out = ApplyDrop(column, 0, x, 0);
    return {std::uint8_t(StateOf(column.Count, column.Total)), out.scored, out.strikes > 0, 0};
}

double Reward(const TStep& step) {
    return (step.scored ? 1.0 : 0.0) - (step.strike ? kStrikeCost : 0.0);
}

// The worth of an open column's count and total beside an empty column: the long-run points it
// can still make, less its strikes. It comes from one column on its own that is offered every
// draw and may take it or leave it to the other columns, except that now and then (kForced) no
// other column wants it and it must take it. Relative value iteration over its 100 states.
using TWorth = std::array<double, kStates>;

TWorth ComputeWorth() {
    TWorth h{};
    TWorth next{};
    for (int sweep = 0; sweep < 100000; ++sweep) {
        for (int k = 0; k < kSlotsPerColumn; ++k) {
            for (int t = 0; t < kTarget; ++t) {
                const int s = StateOf(k, t);
                double sum = 0;
                for (int x = 1; x <= kValues; ++x) {
                    const TStep step = RuleStep(k, t, x);
                    const double take = Reward(step) + h[step.next];
                    sum += kForced * take + (1 - kForced) * std::max(take, h[s]);
                }
                next[s] = sum / kValues;
            }
        }
        double change = 0;
        for (int s = 0; s < kStates; ++s) {
            const double v = next[s] - next[StateOf(0, 0)];
            change = std::max(change, std::abs(v - h[s]));
            h[s] = v;
        }
        if (change < 1e-12) {
            break;
        }
    }
    return h;
}

struct TSteps {
    std::array<std::array<TStep, kValues + 1>, kStates> step{};
};

// Every step with its gain; x from 0, the blib on display before the first draw of a run.
TSteps ComputeSteps() {
    const TWorth h = ComputeWorth();
    TSteps steps;
    for (int k = 0; k < kSlotsPerColumn; ++k) {
        for (int t = 0; t < kTarget; ++t) {
            for (int x = 0; x <= kValues; ++x) {
                TStep step = RuleStep(k, t, x);
                // A closed column is worth what an empty one is: the strike that closes it is
                // what it costs, and the search sees the columns that are left.
                step.gain = Reward(step) + h[step.next] - h[StateOf(k, t)];
                steps.step[StateOf(k, t)][x] = step;
            }
        }
    }
    return steps;
}

const TSteps& Steps() {
    static const TSteps steps = ComputeSteps();
    return steps;
}

// A column in the search: its state and strikes; open while it has fewer than three.
struct TCell {
    std::uint8_t state;
    std::uint8_t strikes;
};
using TCells = std::array<TCell, kColumns>;

bool Open(const TCell& cell) {
    return cell.strikes < kStrikesToClose;
}

TCell After(const TCell& cell, const TStep& step) {
    return {step.next, std::uint8_t(cell.strikes + (step.strike ? 1 : 0))};
}

// Whether column c is worth trying for a blib: open, and not the same as a column before it.
bool Distinct(const TCells& cells, int c) {
    if (!Open(cells[c])) {
        return false;
    }
    for (int d = 0; d < c; ++d) {
        if (cells[d].state == cells[c].state && cells[d].strikes == cells[c].strikes) {
            return false;
        }
    }
    return true;
}

double Expect(const TCells& cells, int draws);

// The best that blib `value` can do on the board, with `draws` more draws looked at after it.
// A point on offer is taken.
double Best(const TCells& cells, int value, int draws) {
    const TSteps& steps = Steps();
    bool point = false;
    for (int c = 0; c < kColumns; ++c) {
        point = point || (Open(cells[c]) && steps.step[cells[c].state][value].scored);
    }
    double best = -HUGE_VAL;
    for (int c = 0; c < kColumns; ++c) {
        if (!Distinct(cells, c)) {
            continue;
        }
        const TStep& step = steps.step[cells[c].state][value];
        if (point && !step.scored) {
            continue;
        }
        double g = step.gain;
        if (draws > 0) {
            TCells after = cells;
            after[c] = After(cells[c], step);
            g += Expect(after, draws);
        }
        best = std::max(best, g);
    }
    return best;
}

// Expect with no draw after the next: the best gain for each value, a point first.
double ExpectLast(const TCells& cells) {
    const TSteps& steps = Steps();
    double sum = 0;
    for (int x = 1; x <= kValues; ++x) {
        double best = -HUGE_VAL;
        double point = -HUGE_VAL;
        for (const TCell& cell : cells) {
            if (Open(cell)) {
                const TStep& step = steps.step[cell.state][x];
                best = std::max(best, step.gain);
                if (step.scored) {
                    point = std::max(point, step.gain);
                }
            }
        }
        sum += point > -HUGE_VAL ? point : best;
    }
    return sum / kValues;
}

// The mean over the next draw of the best it can do.
double Expect(const TCells& cells, int draws) {
    if (std::none_of(cells.begin(), cells.end(), Open)) {
        return 0;
    }
    if (draws == 1) {
        return ExpectLast(cells);
    }
    double sum = 0;
    for (int x = 1; x <= kValues; ++x) {
        sum += Best(cells, x, draws - 1);
    }
    return sum / kValues;
}

}  // namespace

TBoardView ViewOf(const TGame& game) {
    TBoardView view;
    for (int c = 0; c < kColumns; ++c) {
        view.Total[c] = game.Columns()[c].Total;
        view.Count[c] = game.Columns()[c].Count;
        view.Strikes[c] = game.Strikes()[c];
        view.Open[c] = game.Columns()[c].Available;
    }
    view.Value = game.NextValue();
    return view;
}

int ChooseColumn(const TBoardView& view) {
    const TSteps& steps = Steps();
    const int value = std::clamp<int>(view.Value, 0, kValues);
    TCells cells;
    for (int c = 0; c < kColumns; ++c) {
        // An open column holds at most four blibs and 19; a view that says more is read as the
        // nearest board the game can have, so that no table is read outside.
        cells[c].state =
            std::uint8_t(StateOf(std::clamp<int>(view.Count[c], 0, kSlotsPerColumn - 1),
                                 std::clamp<int>(view.Total[c], 0, kTarget - 1)));
        cells[c].strikes = std::uint8_t(
            view.Open[c] ? std::clamp(view.Strikes[c], 0, kStrikesToClose - 1) : kStrikesToClose);
    }
    bool point = false;
    for (int c = 0; c < kColumns; ++c) {
        point = point || (Open(cells[c]) && steps.step[cells[c].state][value].scored);
    }
    int chosen = -1;
    double best = -HUGE_VAL;
    for (int c = 0; c < kColumns; ++c) {
        if (!Open(cells[c])) {
            continue;
        }
        const TStep& step = steps.step[cells[c].state][value];
        // A point on offer is always taken.
        if (point && !step.scored) {
            continue;
        }
        TCells after = cells;
        after[c] = After(cells[c], step);
        const double g = step.gain + Expect(after, kLookAhead);
        if (g > best) {
            best = g;
            chosen = c;
        }
    }
    return chosen;
}
