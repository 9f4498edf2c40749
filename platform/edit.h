// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// A single-line edit box with an editing-done event that fires each time the player is done with
// the box, changed or not: Enter pressed and released in it; focus lost while its window is active
// (not to a popup menu or another window); a press on a control of its window that cannot take
// focus while it is the window's focus widget, before that control sees the press.
#pragma once

#include <QLineEdit>

class TEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TEdit(QWidget* parent = nullptr);

    void doneEditing() { emit editingDone(this); }

signals:
    void editingDone(QObject* sender);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Whether the Enter being released was pressed here: an Enter that closes a message box over
    // the window is pressed in the box, and its release comes here once the box is gone.
    bool enterPressed_ = false;
};
