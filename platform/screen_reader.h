// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// Whether a screen reader runs. Any program may read the accessibility tree (a test tool, an
// on-screen keyboard, a password manager), and Qt's bridge is active for each of them; only a
// screen reader changes how the game plays, so that is asked of the system itself:
// - Linux: the accessibility bus's ScreenReaderEnabled (the desktop's screen reader switch), or
//   else a screen reader among the programs listening on that bus (Orca started by hand sets
//   only IsEnabled);
// - Windows: SPI_GETSCREENREADER, which screen readers set.
// The answers come by signal and change notices, never by polling.
#pragma once

#include <QObject>

class TScreenReader : public QObject {
    Q_OBJECT

public:
    // The one watcher of the run, made at the first call, which starts asking; false until the
    // system has answered. Needs the application object.
    static TScreenReader& Instance();

    bool runs() const { return runs_; }

    // The names of the programs that are screen readers, as their process calls itself.
    static bool IsScreenReaderName(const QByteArray& name);

signals:
    void runsChanged(bool runs);

protected:
    explicit TScreenReader(QObject* parent) : QObject(parent) {}
    void setRuns(bool runs);

private:
    bool runs_ = false;
};

// TScreenReader::Instance().runs().
bool ScreenReaderRuns();
