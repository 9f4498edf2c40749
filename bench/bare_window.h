// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The benchmarks' reference: a bare Qt Widgets main window with as many controls of the same
// kinds as the game's window, at the same size and fonts, doing nothing at start-up but build
// them. Shapes are plain widgets.
#pragma once

#include <QMainWindow>

class QLineEdit;

class BareWindow : public QMainWindow {
public:
    BareWindow();

    // The box a bare tick writes the time into.
    QLineEdit* timeBox() const { return time_; }

private:
    QLineEdit* time_ = nullptr;
};
