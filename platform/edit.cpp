// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
#include "platform/edit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include "platform/shape.h"

namespace {

// A press on a shape or label cannot move the focus, so the box that holds it is told first.
class PressWatcher : public QObject {
public:
    // Installed on the application, so it runs before the pressed control handles the event. It
    // returns false each time, so the press still arrives there.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress ||
            event->type() == QEvent::MouseButtonDblClick) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget != nullptr && widget->isWidgetType() && takesNoFocus(widget)) {
                // Asks the pressed control's own window, so a box with the focus in another window
                // is not told.
                if (auto* edit = qobject_cast<TEdit*>(widget->window()->focusWidget())) {
                    edit->doneEditing();
                }
            }
        }
        return false;
    }

private:
    static bool takesNoFocus(QWidget* widget) {
        return (qobject_cast<TShape*>(widget) != nullptr ||
                qobject_cast<QLabel*>(widget) != nullptr) &&
               widget->focusPolicy() == Qt::NoFocus;
    }
};

void WatchPresses() {
    static PressWatcher* watcher = nullptr;
    // One watcher serves all the boxes; one for each would fire editingDone several times for a
    // single press. Without an application there is nothing to install on, and the next box tries
    // again.
    if (watcher == nullptr && qApp != nullptr) {
        watcher = new PressWatcher;
        watcher->setParent(qApp);
        qApp->installEventFilter(watcher);
    }
}

}  // namespace

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    WatchPresses();
}

namespace {

bool IsEnter(const QKeyEvent* event) {
    // Holding the key down sends repeated events; leaving them out makes one long press count
    // once.
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
           !event->isAutoRepeat();
}

}  // namespace

void TEdit::keyPressEvent(QKeyEvent* event) {
    if (IsEnter(event)) {
        enterPressed_ = true;
    }
    QLineEdit::keyPressEvent(event);
}

void TEdit::keyReleaseEvent(QKeyEvent* event) {
    QLineEdit::keyReleaseEvent(event);
    if (IsEnter(event) && enterPressed_) {
        // Cleared before the event goes out: a handler may open a message box, and an Enter
        // release arriving meanwhile must not fire it again.
        enterPressed_ = false;
        doneEditing();
    }
}

void TEdit::focusOutEvent(QFocusEvent* event) {
    // An Enter pressed here but released after the focus has gone must not count if a later
    // release comes back to this box.
    enterPressed_ = false;
    QLineEdit::focusOutEvent(event);
    const bool toPopupOrOtherWindow =
        event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason;
    if (!toPopupOrOtherWindow && window()->isActiveWindow()) {
        doneEditing();
    }
}
