// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// Short messages a screen reader speaks at once, whatever has the focus. A screen reader speaks
// changes of the focused control only, and the board's pictures never take the focus.
#pragma once

#include <QString>
#include <QWidget>

// On X11 a node with the notification role, shown again for each message: Orca speaks a
// notification whenever one is shown. On Windows the message goes out as a UI Automation
// notification raised on the window, which Narrator and NVDA speak.
class TAnnouncer : public QWidget {
    Q_OBJECT

public:
    explicit TAnnouncer(QWidget* parent);

    // Says `text`, cutting off what was said before; does nothing while no screen reader runs.
    void announce(const QString& text);
    // The last message said: the node's name.
    QString text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override {}

private:
    QString text_;
};
