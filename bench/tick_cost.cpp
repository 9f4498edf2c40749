// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// One tick's cost, for counting instructions from outside (callgrind): sets up the game, or the
// bare window, then runs N ticks, each followed by the repaint it causes. The count of two runs
// with different N, subtracted and divided, is the cost of one tick without start-up.
// Usage: bench_ticks game|bare N
#include <QApplication>
#include <QLineEdit>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/bare_window.h"
#include "bench/bench_common.h"
#include "mainwindow/app.h"
#include "mainwindow/keldro.h"
#include "tests/support/window_access.h"
#include "platform/dialogs.h"
#include "platform/random.h"

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "game") != 0 && std::strcmp(argv[1], "bare") != 0)) {
        std::fprintf(stderr, "usage: bench_ticks game|bare N\n");
        return 2;
    }
    QApplication app(argc, argv);
    const int n = std::atoi(argv[2]);
    BenchFolder folder;
    SetMessageSeam([](const MessageRequest&) { return mbOK; });

    if (std::strcmp(argv[1], "bare") == 0) {
        // The least a tick can do: show a new time in one box.
        BareWindow window;
        window.show();
        QApplication::processEvents();
        for (int i = 0; i < n; ++i) {
            window.timeBox()->setText(QString::number(i % 20) + QStringLiteral(",0"));
            QApplication::processEvents();
        }
        return 0;
    }

    CreateWindows();
    TfKeldro& w = *fKeldro;
    w.show();
    Randomize(1);  // the same draws in every run
    w.btStartClick(Form(w).btStart);
    Parts(w).tiKeldro->stop();  // the ticks come from here only, however slowly the process runs
    QApplication::processEvents();
    for (int i = 0; i < n; ++i) {
        w.tiKeldroTimer(Parts(w).tiKeldro);
        StateOf(w).Strikes.fill(0);  // no column closes
        QApplication::processEvents();
    }
    DestroyWindows();
    return 0;
}
