// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// Short messages a screen reader speaks at once, whatever has the focus. A screen reader speaks
// changes of the focused control only, and the board's pictures never take the focus.
#pragma once

#include <QString>
#include <QWidget>
#include <array>

class TNotice;

// On X11 a status bar holding a ring of notification nodes, each message shown by the next
// node: Orca speaks a notification whenever one is shown, reads it only when it gets to the
// event, and leaves out the role word for one in a status bar. A node reused for every message
// would be read with whatever message it holds by then, so a message said while Orca is busy
// would be lost and the next one said twice. Orca's braille line shows a notification's labels,
// so each node's message is the text of a label inside it. On Windows the message goes out as a
// UI Automation notification raised on the window, which Narrator and NVDA speak. Qt 6.8 and
// later send an announcement event of their own.
class TAnnouncer : public QWidget {
    Q_OBJECT

public:
    explicit TAnnouncer(QWidget* parent);

    // Says `text`, after what is being said; does nothing while no screen reader runs.
    void announce(const QString& text);
    // The last message said.
    QString text() const { return text_; }

    // More than a screen reader queues in the time a few turns take.
    static constexpr int kRing = 8;

protected:
    void paintEvent(QPaintEvent*) override {}

private:
    QString text_;
    std::array<TNotice*, kRing> ring_{};
    int next_ = 0;
};
