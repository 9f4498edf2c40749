// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// A started game: hi.txt written into a fresh working directory, both windows created as at
// start-up, every message box answered through a recorder.
#pragma once

#include <QByteArray>
#include <QLabel>

#include "mainwindow/board_layout.h"
#include "mainwindow/app.h"
#include "mainwindow/keldro.h"
#include "mainwindow/translations.h"
#include "support/window_access.h"
#include "support/boxes.h"
#include "support/workdir.h"

inline const QByteArray kAnnTable = "last,Ann\r\nAnn,30\r\n";

class GameFixture {
public:
    explicit GameFixture(const QByteArray& table = kAnnTable, bool writeTable = true) {
        if (writeTable) {
            dir.write(QStringLiteral("hi.txt"), table);
        }
        // As at start-up: the catalogues first. The tests run in English, whatever the
        // desktop's language, unless KELDRO_TEST_LANGUAGE names another one or
        // KELDRO_TEST_CATALOGUE a catalogue file.
        const QString catalogue = qEnvironmentVariable("KELDRO_TEST_CATALOGUE");
        const QString language = qEnvironmentVariable("KELDRO_TEST_LANGUAGE");
        if (!catalogue.isEmpty()) {
            if (!InstallCatalogueFile(catalogue)) {
                qFatal("cannot read the catalogue %s", qPrintable(catalogue));
            }
        } else {
            InstallTranslations(QLocale(language.isEmpty() ? QStringLiteral("en") : language));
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
        StateOf(f).NextValue = v;
        DrawNextBlib(f);
        GameOf(f).DropBlib(v, c);
    }

    // Gives column c `n` strikes, as n strikes in play would have.
    void setStrikes(int c, int n) const {
        StateOf(w()).Strikes[c] = n;
        DrawColumn(w(), c);
    }

    // Clock ticks, delivered as the timer would.
    void tick(int times = 1) const {
        for (int i = 0; i < times; ++i) {
            w().tiKeldroTimer(Parts(w()).tiKeldro);
        }
    }

    // Number of blibs shown in column c, each with its number. A column shows its lowest slots,
    // shape and label together; anything else (a label left over a hidden blib, a gap) is
    // reported and gives -1.
    int visibleBlibs(int c) const {
        const int first = FirstSlot(c);
        int shown = 0;
        while (shown < kSlotsPerColumn && !Parts(w()).Blibs[first + shown]->isHidden()) {
            ++shown;
        }
        for (int k = 0; k < kSlotsPerColumn; ++k) {
            const bool blib = !Parts(w()).Blibs[first + k]->isHidden();
            const bool label = !Parts(w()).BlibLabels[first + k]->isHidden();
            if (blib != (k < shown) || label != (k < shown)) {
                qWarning("column %d shows %d blibs from the bottom, but slot %d: blib %s, label %s",
                         c, shown, k + 1, blib ? "shown" : "hidden", label ? "shown" : "hidden");
                return -1;
            }
        }
        return shown;
    }

    TempWorkDir dir;
    BoxRecorder boxes;
};
