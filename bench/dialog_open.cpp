// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
//
// The high-score dialog's first opening, the one that builds it, beside its second opening in
// the same process. The main window is shown and painted first; then Settings > Highscores ...
// is chosen as a player does, and the clock runs from the menu item's trigger until the grid has
// been painted inside the dialog's modal loop. The dialog is closed and opened once more, the
// same way, for the reference. Run one process per measurement (bench/run.sh dialog).
// Usage: bench_dialog_open default|limit|accents
//   default: the table the game is installed with (last,Blib / Blib,0)
//   limit:   as many player lines as fit in the largest file the game reads, filled up to it
//   accents: one name of a letter and combining accents, as many as fit in that file
#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <cstdio>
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

std::string LimitTable() {
    std::string bytes = "last,aaaa\r\n";
    unsigned draw = 12345;
    for (unsigned i = 0;; ++i) {
        std::string name;
        for (unsigned k = 0, n = i; k < 4; ++k, n /= 26) {
            name += char('a' + n % 26);
        }
        draw = draw * 1103515245u + 12345u;
        const std::string line = name + "," + std::to_string((draw >> 16) % 1000) + "\r\n";
        if (bytes.size() + line.size() > rtl::kMaxTextFileBytes) {
            break;
        }
        bytes += line;
    }
    bytes.resize(rtl::kMaxTextFileBytes, '\n');  // blank lines: read, and skipped
    return bytes;
}

// One hand-made name that costs a text layout dearly: a letter under half a million accents.
std::string AccentsTable() {
    std::string bytes = "last,Blib\r\na";
    while (bytes.size() + 2 + 8 <= rtl::kMaxTextFileBytes) {
        bytes += "\xcc\x81";  // U+0301, combining acute accent
    }
    return bytes + ",1\r\n";
}

// Notes the first paint of the grid's cells after arm(). Installed on the application, since the
// grid exists only once the first opening has made the dialog.
class PaintWatch : public QObject {
public:
    void arm() { painted_ = false; }
    bool painted() const { return painted_; }

protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (event->type() == QEvent::Paint && target->parent() != nullptr &&
            target->parent()->objectName() == QLatin1String("sgHighScores") &&
            target == static_cast<QAbstractScrollArea*>(target->parent())->viewport()) {
            painted_ = true;
        }
        return false;
    }

private:
    bool painted_ = false;
};

// Chooses Settings > Highscores ...; returns the milliseconds until the grid was painted, or -1
// when the dialog did not open.
double TimedOpening(PaintWatch& watch) {
    QElapsedTimer clock;
    double elapsed = -1;
    QTimer::singleShot(0, fKeldro, [&] {
        TfHighScores& dialog = HighScores();
        if (!dialog.isVisible()) {
            return;
        }
        // The filter sees the paint before the grid draws; the loop returns after it drew.
        while (!watch.painted()) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        elapsed = double(clock.nsecsElapsed()) / 1e6;
        dialog.close();
    });
    watch.arm();
    clock.start();
    Form(*fKeldro).mSettingsHi->trigger();
    return elapsed;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string kind = argc == 2 ? argv[1] : "";
    if (kind != "default" && kind != "limit" && kind != "accents") {
        std::fprintf(stderr, "usage: bench_dialog_open default|limit|accents\n");
        return 2;
    }
    QApplication app(argc, argv);
    BenchFolder folder;
    const std::string bytes = kind == "limit"     ? LimitTable()
                              : kind == "accents" ? AccentsTable()
                                                  : std::string("last,Blib\r\nBlib,0\r\n");
    QFile table(QStringLiteral("hi.txt"));
    table.open(QIODevice::WriteOnly | QIODevice::Truncate);
    table.write(bytes.data(), qint64(bytes.size()));
    table.close();
    int boxes = 0;
    SetMessageSeam([&boxes](const MessageRequest&) {
        ++boxes;
        return mbOK;
    });

    CreateWindows();
    fKeldro->show();
    // The main window painted and settled, as when a player reaches for the menu.
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
    }

    PaintWatch watch;
    app.installEventFilter(&watch);
    const double first = TimedOpening(watch);
    const double second = TimedOpening(watch);
    std::printf("%s table, %zu bytes, %d rows: first opening %.1f ms, second %.1f ms, %d boxes\n",
                kind.c_str(), bytes.size(), HighScores().DataRows(), first, second, boxes);
    DestroyWindows();
    return first < 0 || second < 0 ? 1 : 0;
}
