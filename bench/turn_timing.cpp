// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// Turn timing: the real main window plays turns of 1 second while every tick of its clock is
// timed, beside a bare precise 100 ms timer started at the same moment in the same event loop.
// Strikes are wiped after every drop, so no column closes and the turns run back to back.
// Usage: bench_turns [TURNS]   (default 50)
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/bench_common.h"
#include "mainwindow/app.h"
#include "mainwindow/keldro.h"
#include "tests/support/window_access.h"
#include "platform/dialogs.h"

namespace {

struct Figures {
    double meanTurnMs;
    double medianDeviationMs;
    double p99DeviationMs;
};

// Turns end at `ends`; ticks are every tick, all in ns since the start at 0.
Figures Measure(const std::vector<qint64>& ends, const std::vector<qint64>& ticks) {
    std::vector<double> deviations;
    qint64 previous = 0;
    for (qint64 t : ticks) {
        deviations.push_back(std::abs(double(t - previous) / 1e6 - 100.0));
        previous = t;
    }
    return {double(ends.back()) / 1e6 / double(ends.size()), Quantile(deviations, 0.5),
            Quantile(deviations, 0.99)};
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int turns = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    BenchFolder folder;
    SetMessageSeam([](const MessageRequest&) { return mbOK; });
    CreateWindows();
    TfKeldro& w = *fKeldro;
    w.show();
    Form(w).mSettingsTime1->trigger();

    QElapsedTimer clock;
    std::vector<qint64> ticks, ends, bareTicks;
    QTimer bare;
    bare.setTimerType(Qt::PreciseTimer);
    bare.setInterval(100);
    QObject::connect(&bare, &QTimer::timeout, [&] {
        bareTicks.push_back(clock.nsecsElapsed());
        if (bareTicks.size() == std::size_t(10 * turns)) {
            bare.stop();
        }
    });
    // Runs after the game's own handler of the same tick.
    QObject::connect(Parts(w).tiKeldro, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        ticks.push_back(now);
        if (w.Game().TimeLeft() != w.Game().Interval()) {
            return;
        }
        ends.push_back(now);  // this tick dropped the turn's blib
        StateOf(w).Strikes.fill(0);
        if (ends.size() == std::size_t(turns)) {
            Parts(w).tiKeldro->stop();
            QTimer::singleShot(300, &app, &QApplication::quit);
        }
    });
    QTimer::singleShot(500, [&] {
        clock.start();
        Form(w).btStart->click();
        bare.start();
    });
    app.exec();

    if (ends.size() != std::size_t(turns) || w.Game().ColumnsLeft() != kColumns) {
        std::fprintf(stderr, "the game did not run %d turns (%zu)\n", turns, ends.size());
        return 1;
    }
    std::vector<qint64> bareEnds;
    for (std::size_t i = 9; i < bareTicks.size(); i += 10) {
        bareEnds.push_back(bareTicks[i]);
    }
    const Figures game = Measure(ends, ticks);
    const Figures reference = Measure(bareEnds, bareTicks);
    std::printf("turns: %d of 1000 ms, %zu ticks\n", turns, ticks.size());
    std::printf(
        "mean turn: %.3f ms = %.5f x nominal (bare timer: %.3f ms = %.5f x nominal; "
        "game/bare %.5f)\n",
        game.meanTurnMs, game.meanTurnMs / 1000.0, reference.meanTurnMs,
        reference.meanTurnMs / 1000.0, game.meanTurnMs / reference.meanTurnMs);
    std::printf(
        "tick interval deviation from 100 ms: median %.3f ms, p99 %.3f ms (bare timer: "
        "median %.3f ms, p99 %.3f ms)\n",
        game.medianDeviationMs, game.p99DeviationMs, reference.medianDeviationMs,
        reference.p99DeviationMs);
    return 0;
}
