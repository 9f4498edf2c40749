// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The bare reference window as a program of its own, started and watched like keldro.
// With --tick it also runs a precise 100 ms timer that writes a time into one box, the least a
// running game's clock can do.
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <cstring>

#include "bench/bare_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    BareWindow window;
    window.show();
    QTimer clock;
    int tenths = 0;
    if (argc > 1 && std::strcmp(argv[1], "--tick") == 0) {
        clock.setTimerType(Qt::PreciseTimer);
        clock.setInterval(100);
        QObject::connect(&clock, &QTimer::timeout, [&] {
            tenths = (tenths + 1) % 20;
            window.timeBox()->setText(QString::number(tenths / 10) + QLatin1Char(',') +
                                      QString::number(tenths % 10));
        });
        clock.start();
    }
    return app.exec();
}
