// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
//
// Start-up and the high-score dialog's load over a large hi.txt, on the offscreen platform.
// Writes a table into a fresh folder, then times start-up (both windows built, the main window
// shown and painted) and the dialog's load (the grid filled from the file, the dialog shown and
// painted). Then another process rewrites the table while the dialog is open and the dialog is
// closed with a change to store: the store merges the rewritten lines into the grid and writes
// it. Prints the three times and the process's peak resident memory; run it once per table
// (bench/run.sh table).
// Usage: bench_table N|limit [random|ascending|one-player|empty]
// N player lines, or as many as the largest file the game reads holds, shaped:
//   random      short names, scores 0 to 999, so ties are many; the rewrite draws every score anew
//   ascending   one name, scores rising: every exchange the dialog's sort can make; the rewrite
//               gives each line a lower score, so every line meets every row and raises none
//   one-player  one name, one score: the most rows one player can hold; the rewrite raises them
//               all at its first line, and every further line meets every row
//   empty       empty lines after the last-player line, for start-up alone
#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/bench_common.h"
#include "highscores/highscores_dialog.h"
#include "mainwindow/app.h"
#include "mainwindow/keldro.h"
#include "tests/support/window_access.h"
#include "platform/dialogs.h"
#include "platform/textfile.h"

namespace {

// Four letters from the line's number, one name for each of the first 456,976 lines.
std::string Name(unsigned i) {
    std::string name;
    for (int k = 0; k < 4; ++k) {
        name += char('a' + i % 26);
        i /= 26;
    }
    return name;
}

enum class Shape { Random, Ascending, OnePlayer, Empty };

// Line i of the table, as first written or as rewritten while the dialog is open.
std::string Line(Shape shape, unsigned i, bool rewritten, unsigned& draw) {
    switch (shape) {
        case Shape::Random:
            draw = draw * 1103515245u + 12345u;
            return Name(i) + "," + std::to_string((draw >> 16) % 1000) + "\r\n";
        case Shape::Ascending:
            return std::string(rewritten ? "a,-" : "a,") + std::to_string(i) + "\r\n";
        case Shape::OnePlayer:
            return rewritten ? "a,1\r\n" : "a,0\r\n";
        case Shape::Empty:
            break;
    }
    return "\n";
}

// `n` lines, or with n < 0 as many as the size limit allows.
std::string Table(Shape shape, int n, bool rewritten) {
    std::string bytes = shape == Shape::Random ? "last,aaaa\r\n" : "last,a\r\n";
    unsigned draw = rewritten ? 54321 : 12345;
    for (unsigned i = 0; n < 0 || i < unsigned(n); ++i) {
        const std::string line = Line(shape, i, rewritten, draw);
        if (n < 0 && bytes.size() + line.size() > rtl::kMaxTextFileBytes) {
            break;
        }
        bytes += line;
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
    const char* const shapes[] = {"random", "ascending", "one-player", "empty"};
    int shape = 0;
    while (argc == 3 && shape < 4 && std::strcmp(argv[2], shapes[shape]) != 0) {
        ++shape;
    }
    if (argc < 2 || argc > 3 || shape == 4) {
        std::fprintf(stderr, "usage: bench_table N|limit [random|ascending|one-player|empty]\n");
        return 2;
    }
    QApplication app(argc, argv);
    const int n = std::strcmp(argv[1], "limit") == 0 ? -1 : std::atoi(argv[1]);
    const bool empty = Shape(shape) == Shape::Empty;
    BenchFolder folder;
    const std::string bytes = Table(Shape(shape), n, false);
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

        WriteTable(Table(Shape(shape), n, true));
        clock.restart();
        Guarded([] { ShowStoredTable(*fKeldro, StoreHighscoreGrid(TypedName(*fKeldro))); });
        store = double(clock.nsecsElapsed()) / 1e6;
    }
    const std::size_t lines = std::size_t(std::count(bytes.begin(), bytes.end(), '\n')) - 1;
    std::printf(
        "%zu %s lines, %zu bytes: start-up %.1f ms, dialog %.1f ms, store %.1f ms, peak %ld kB, "
        "%d boxes\n",
        lines, shapes[shape], bytes.size(), startup, dialog, store, PeakKilobytes(), reports);
    DestroyWindows();
    return 0;
}
