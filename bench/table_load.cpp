// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
//
// Start-up and the high-score dialog's load over a large hi.txt, on the offscreen platform.
// Writes a table of N player lines (short names, scores 0 to 999, so ties are many) into a fresh
// folder, then times start-up (both windows built, the main window shown and painted) and the
// dialog's load (the grid filled from the file, the dialog shown and painted). Then another
// process rewrites the whole table while the dialog is open (the same players, every score drawn
// anew) and the dialog is closed with a change to store: the store merges the rewritten lines
// into the grid and writes it. Prints the three times and the process's peak resident memory;
// run it once per N (bench/run.sh table).
// Usage: bench_table N [empty]     ("empty": N empty lines after the last-player line instead)
#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/bench_common.h"
#include "highscores/highscores_dialog.h"
#include "mainwindow/app.h"
#include "mainwindow/keldro.h"
#include "platform/dialogs.h"

namespace {

// Four letters from the line's number, so that 100,000 lines stay under 1 MiB.
std::string Name(unsigned i) {
    std::string name;
    for (int k = 0; k < 4; ++k) {
        name += char('a' + i % 26);
        i /= 26;
    }
    return name;
}

std::string Table(int n, bool empty, unsigned draw = 12345) {
    std::string bytes = "last,aaaa\r\n";
    for (int i = 0; i < n; ++i) {
        if (empty) {
            bytes += "\n";
            continue;
        }
        draw = draw * 1103515245u + 12345u;
        bytes += Name(unsigned(i)) + "," + std::to_string((draw >> 16) % 1000) + "\r\n";
    }
    return bytes;
}

void WriteTable(const std::string& bytes) {
    QFile table(QStringLiteral("hi.txt"));
    table.open(QIODevice::WriteOnly | QIODevice::Truncate);
    table.write(bytes.data(), qint64(bytes.size()));
    table.close();
}

// The process's peak resident set: the peak working set on Windows.
long PeakKilobytes() {
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) {
        return -1;
    }
    return long(counters.PeakWorkingSetSize / 1024);
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || (argc == 3 && std::strcmp(argv[2], "empty") != 0)) {
        std::fprintf(stderr, "usage: bench_table N [empty]\n");
        return 2;
    }
    QApplication app(argc, argv);
    const int n = std::atoi(argv[1]);
    const bool empty = argc == 3;
    BenchFolder folder;
    const std::string bytes = Table(n, empty);
    WriteTable(bytes);
    int reports = 0;
    SetMessageSeam([&reports](const MessageRequest&) {
        ++reports;
        return mbOK;
    });

    QElapsedTimer clock;
    clock.start();
    CreateWindows();
    fKeldro->show();
    QApplication::processEvents();
    const double startup = double(clock.nsecsElapsed()) / 1e6;

    double dialog = -1;
    double store = -1;
    if (!empty) {
        clock.restart();
        Guarded([] {
            LoadHighscoreGrid();
            HighScores().show();
            QApplication::processEvents();
        });
        dialog = double(clock.nsecsElapsed()) / 1e6;
        HighScores().hide();

        WriteTable(Table(n, false, 54321));
        clock.restart();
        Guarded([] { fKeldro->ShowStoredTable(StoreHighscoreGrid(fKeldro->TypedName())); });
        store = double(clock.nsecsElapsed()) / 1e6;
    }
    std::printf(
        "%d %s lines, %zu bytes: start-up %.1f ms, dialog %.1f ms, store %.1f ms, peak %ld kB, "
        "%d boxes\n",
        n, empty ? "empty" : "player", bytes.size(), startup, dialog, store, PeakKilobytes(),
        reports);
    DestroyWindows();
    return 0;
}
