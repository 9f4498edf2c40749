// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
#include "platform/screen_reader.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>

// The system's half: platform/posix/ or platform/windows/.
TScreenReader* MakeSystemScreenReader(QObject* parent);

TScreenReader& TScreenReader::Instance() {
    static QPointer<TScreenReader> instance;
    if (instance.isNull()) {
        QCoreApplication* app = QCoreApplication::instance();
        // A platform with no accessibility of its own (the tests' offscreen one) reaches no
        // screen reader, whatever the desktop around it runs.
        const QString platform = QGuiApplication::platformName();
        const bool reachable =
            platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
        instance = reachable ? MakeSystemScreenReader(app) : new TScreenReader(app);
    }
    return *instance;
}

void TScreenReader::setRuns(bool runs) {
    if (runs != runs_) {
        runs_ = runs;
        emit runsChanged(runs);
    }
}

bool TScreenReader::IsScreenReaderName(const QByteArray& name) {
    // Orca names its process so; Odilia is the other screen reader on the accessibility bus.
    return name == "orca" || name == "odilia";
}

bool ScreenReaderRuns() {
    return TScreenReader::Instance().runs();
}
