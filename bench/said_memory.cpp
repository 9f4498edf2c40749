// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The game's memory over a long game with a screen reader listening: TURNS turns of 1 second
// (the fastest clock), each tick run at once and its events handed to the bus, every draw and
// result said. Prints the resident set every 100 turns; what is said reuses its objects, so it
// stays flat. Run it where a screen reader runs (bench/run.sh said starts Orca for it).
// Usage: bench_said [TURNS]
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <cstdlib>

#include "bench/bench_common.h"
#include "mainwindow/accessible_board.h"
#include "mainwindow/app.h"
#include "mainwindow/keldro.h"
#include "tests/support/window_access.h"
#include "platform/announcer.h"
#include "platform/dialogs.h"
#include "platform/random.h"
#include "platform/screen_reader.h"

namespace {

long ResidentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return std::atol(line.mid(6).trimmed().constData());
        }
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int turns = argc > 1 ? std::atoi(argv[1]) : 1000;
    BenchFolder folder;
    SetMessageSeam([](const MessageRequest&) { return mbOK; });

    QElapsedTimer waited;
    waited.start();
    // The bridge carries what is said; the system tells whether a screen reader runs to say it.
    while (!(QAccessible::isActive() && ScreenReaderRuns()) && waited.elapsed() < 20000) {
        QApplication::processEvents(QEventLoop::AllEvents, 100);
    }
    if (!QAccessible::isActive() || !ScreenReaderRuns()) {
        std::fprintf(stderr, "bench_said: no screen reader is listening\n");
        return 1;
    }

    CreateWindows();
    TfKeldro& w = *fKeldro;
    w.show();
    Form(w).mSettingsTime1->trigger();
    Randomize(1);  // the same draws in every run
    w.btStartClick(Form(w).btStart);
    Parts(w).tiKeldro->stop();  // the ticks come from here only
    QApplication::processEvents();
    long first = 0;
    int announcers = 0;
    for (int turn = 1; turn <= turns; ++turn) {
        for (int tick = 0; tick < w.Game().Interval() / 100; ++tick) {
            w.tiKeldroTimer(Parts(w).tiKeldro);
            for (int c = 0; c < kColumns; ++c) {
                if (w.Game().Strikes()[c] == 2) {
                    StateOf(w).Strikes[c] = 0;  // strikes are said; none closes
                }
            }
            QApplication::processEvents();
        }
        if (turn % 100 == 0) {
            const long kb = ResidentKb();
            first = first == 0 ? kb : first;
            announcers = int(w.findChildren<TAnnouncer*>().size());
            std::printf("turn %4d: resident %ld kB (%+ld kB since turn 100), last said \"%s\"\n",
                        turn, kb, kb - first, qPrintable(Parts(w).Accessible->LastSaid()));
        }
    }
    std::printf("announcement nodes: %d\n", announcers);
    DestroyWindows();
    return 0;
}
