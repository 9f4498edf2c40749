// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
#include "mainwindow/board_scale.h"

#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QWidget>
#include <QtMath>
#include <algorithm>

#include "platform/shape.h"

// Keeps a board's child widgets in proportion as the board is resized. The constructor records
// each non-window child's geometry, font size, outline and text margin as the design, so children
// added later are not tracked. A resize of the board reaches the event filter, which has Apply
// work out one factor and offset and Place derive every widget from its record. Because the
// records hold design values, never scaled ones, rounding does not build up over repeated resizes.
BoardScale::BoardScale(QWidget* board, QSize layout, const QList<QWidget*>& sizedByText)
    : QObject(board), board_(board), layout_(layout) {
    for (QObject* child : board->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow()) {
            continue;
        }
        Item item;
        item.rect = w->geometry();
        // This is -1 for a font set in points, and Place then leaves that font alone.
        item.fontPixels = w->font().pixelSize();
        if (auto* shape = qobject_cast<TShape*>(w)) {
            item.penWidth = shape->penWidth();
        }
        if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
            item.textMargin = memo->document()->documentMargin();
        }
        item.sizedByText = sizedByText.contains(w);
        items_.insert(w, item);
    }
    board->installEventFilter(this);
}

// The record changes too, so the next resize keeps the new place. A widget without a record is
// moved to `at` unscaled.
void BoardScale::Move(QWidget* w, QPoint at) {
    auto it = items_.find(w);
    if (it == items_.end()) {
        w->move(at);
        return;
    }
    it->rect.moveTopLeft(at);
    Place(w, *it);
}

QRect BoardScale::Designed(const QWidget* w) const {
    auto it = items_.constFind(w);
    return it == items_.constEnd() ? w->geometry() : it->rect;
}

QRect BoardScale::BoardRect() const {
    return QRect(offset_, QSize(Scaled(layout_.width()), Scaled(layout_.height())));
}

// The smaller ratio wins: a layout of 887 by 662 in a room of 1774 by 993 gives min(2, 1.5) = 1.5.
qreal BoardScale::FactorFor(QSize layout, QSize room) {
    return std::min(qreal(room.width()) / layout.width(), qreal(room.height()) / layout.height());
}

bool BoardScale::eventFilter(QObject* watched, QEvent* event) {
    if (watched == board_ && event->type() == QEvent::Resize) {
        Apply();
    }
    return QObject::eventFilter(watched, event);
}

int BoardScale::Scaled(int v) const {
    return qRound(v * factor_);
}

void BoardScale::Apply() {
    // At the layout's own size nothing moves, which keeps every pixel as designed.
    const QSize room = board_->size();
    factor_ = room == layout_ ? 1.0 : FactorFor(layout_, room);
    // Halves the space left over: at 1.5 the width 887 becomes 1331, so a room 1774 wide leaves
    // 221 on the left.
    offset_ = QPoint((room.width() - Scaled(layout_.width())) / 2,
                     (room.height() - Scaled(layout_.height())) / 2);
    for (auto it = items_.cbegin(); it != items_.cend(); ++it) {
        Place(const_cast<QWidget*>(it.key()), it.value());
    }
}

void BoardScale::Place(QWidget* w, const Item& item) const {
    if (auto* shape = qobject_cast<TShape*>(w)) {
        shape->setPenWidth(std::max(1, Scaled(item.penWidth)));
    }
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
        memo->document()->setDocumentMargin(qRound(item.textMargin * factor_));
    }
    // Edges are scaled, not sizes, so that pieces that touch in the layout touch when scaled.
    const QPoint topLeft(Scaled(item.rect.left()), Scaled(item.rect.top()));
    if (!item.sizedByText) {
        // At 1.5, a piece at 3 with width 3 spans 5 to 9 and its neighbour at 6 starts at 9; a
        // scaled width of 5 would overlap it.
        const QPoint end(Scaled(item.rect.left() + item.rect.width()),
                         Scaled(item.rect.top() + item.rect.height()));
        // QRect's second corner is inclusive, hence the one pixel taken off.
        w->setGeometry(QRect(offset_ + topLeft, offset_ + end - QPoint(1, 1)));
    }
    // The font last, so that a memo wraps its text once, at its new width.
    if (item.fontPixels > 0) {
        QFont font = w->font();
        // Rounded down: a text a little smaller than its box's scale still fits it.
        const int pixels = std::max(1, qFloor(item.fontPixels * factor_));
        if (font.pixelSize() != pixels) {
            font.setPixelSize(pixels);
            w->setFont(font);
        }
    }
    // Needs the new font already set, since adjustSize measures the text with it.
    if (item.sizedByText) {
        if (auto* label = qobject_cast<QLabel*>(w)) {
            label->adjustSize();
        }
        w->move(offset_ + topLeft);
    }
}

QRect FittedClientGeometry(QRect available, QMargins frame, QPoint wanted, QSize layout,
                           int menuHeight) {
    const QSize room(available.width() - frame.left() - frame.right(),
                     available.height() - frame.top() - frame.bottom() - menuHeight);
    QSize board = layout;
    if (room.width() < layout.width() || room.height() < layout.height()) {
        const qreal factor = BoardScale::FactorFor(layout, room);
        // Rounded down so the board never exceeds the room: a height of 331 gives 0.5, and 443.5
        // becomes 443.
        board = QSize(qFloor(layout.width() * factor), qFloor(layout.height() * factor));
    }
    const QSize client(board.width(), board.height() + menuHeight);
    const QSize outer = client.grownBy(frame);
    // The frame's top-left corner, kept inside the screen's free area.
    const int x = std::clamp(wanted.x(), available.left(),
                             std::max(available.left(), available.right() + 1 - outer.width()));
    const int y = std::clamp(wanted.y(), available.top(),
                             std::max(available.top(), available.bottom() + 1 - outer.height()));
    return QRect(QPoint(x + frame.left(), y + frame.top()), client);
}

QRect WholePixelArea(QRect available, QPoint screenOrigin, qreal ratio) {
    if (ratio <= 0 || ratio == 1) {
        return available;
    }
    // Qt scales positions from the screen's origin, which is where it is in both kinds of pixel.
    // A window's device pixels: its position and its size each rounded.
    const auto deviceEnd = [ratio](int at, int length) {
        return qRound(at * ratio) + qRound(length * ratio);
    };
    // The first logical pixel whose device pixel is surely inside: the area's device start is at
    // most the last one that rounds to its logical start.
    const auto firstInside = [ratio](int start) {
        const int deviceStart = start == 0 ? 0 : qCeil((start + 0.5) * ratio) - 1;
        int at = start;
        while (qRound(at * ratio) < deviceStart) {
            ++at;
        }
        return at;
    };
    // The logical end before which every window ends inside: the area's device end is at least
    // the first that rounds from its logical start and length.
    const auto endInside = [&](int start, int length) {
        const int deviceStart = start == 0 ? 0 : qCeil((start - 0.5) * ratio);
        const int end = deviceStart + qCeil((length - 0.5) * ratio);
        int last = start + length;
        for (int at = start; at < last; ++at) {
            if (deviceEnd(at, last - at) > end) {
                --last;
                at = start - 1;
            }
        }
        return last;
    };
    const QRect area = available.translated(-screenOrigin);
    const int left = firstInside(area.left());
    const int top = firstInside(area.top());
    const int right = endInside(area.left(), area.width());
    const int bottom = endInside(area.top(), area.height());
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).translated(screenOrigin);
}

QMargins WholePixelFrame(QMargins frame, qreal ratio) {
    if (ratio <= 0 || ratio == 1) {
        return frame;
    }
    const auto most = [ratio](int logical) {
        if (logical <= 0) {
            return logical;
        }
        const int device = qCeil((logical + 0.5) * ratio) - 1;
        return qCeil(device / ratio);
    };
    return QMargins(most(frame.left()), most(frame.top()), most(frame.right()), most(frame.bottom()));
}
