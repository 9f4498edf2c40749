// A started game: hi.txt written into a fresh working directory, both windows created as at
// start-up, every message box answered through a recorder.
#pragma once

#include <QByteArray>

#include "game/board.h"
#include "mainwindow/app.h"
#include "mainwindow/keldro.h"
#include "support/boxes.h"
#include "support/workdir.h"

inline const QByteArray kAnnTable = "last,Ann\r\nAnn,30\r\n";

class GameFixture {
public:
    explicit GameFixture(const QByteArray& table = kAnnTable, bool writeTable = true) {
        if (writeTable) {
            dir.write(QStringLiteral("hi.txt"), table);
        }
        CreateWindows();
    }
    ~GameFixture() { DestroyWindows(); }
    GameFixture(const GameFixture&) = delete;
    GameFixture& operator=(const GameFixture&) = delete;

    TfKeldro& w() const { return *fKeldro; }
    QByteArray table() const { return dir.read(QStringLiteral("hi.txt")); }

    // Drops blib `v` into column `c` the way the game does, showing `v` as the next blib.
    void drop(int v, int c) const {
        TfKeldro& f = w();
        f.NextValue = v;
        f.laNextBlib->setText(QString::number(v));
        f.shNextBlib->setBrushColor(BlibColor(v));
        DropBlib(v, c, f.Columns, f.Interval, f.TimeLeft, f.TotalEdits, f.BustBars, f.ColumnsLeft,
                 f.ScoreSaved);
    }

    // Clock ticks, delivered as the timer would.
    void tick(int times = 1) const {
        for (int i = 0; i < times; ++i) {
            w().tiKeldroTimer(w().tiKeldro);
        }
    }

    // Number of visible blibs in column c, and whether exactly the lowest ones are shown.
    int visibleBlibs(int c) const {
        int n = 0;
        for (int k = 1; k <= kSlotsPerColumn; ++k) {
            n += w().Blibs[kSlotsPerColumn * c + k]->isHidden() ? 0 : 1;
        }
        return n;
    }

    TempWorkDir dir;
    BoxRecorder boxes;
};
