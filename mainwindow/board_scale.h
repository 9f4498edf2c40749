// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The board at any window size: the controls keep the places the layout gives them, scaled evenly
// together with their fonts and outlines, and the scaled board sits in the middle of the window.
// Drawn as widgets at the new size, never as a stretched picture, so texts stay sharp.
#pragma once

#include <QHash>
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

class BoardScale : public QObject {
    Q_OBJECT

public:
    // Takes the places of `board`'s children as they are now, laid out for `layout`; labels in
    // `sizedByText` take the size of their text rather than a scaled one.
    BoardScale(QWidget* board, QSize layout, const QList<QWidget*>& sizedByText);

    // Moves `w` to `at` in the layout's pixels; it is shown there scaled.
    void Move(QWidget* w, QPoint at);
    // Where the layout puts `w`, whatever the scale.
    QRect Designed(const QWidget* w) const;

    qreal Factor() const { return factor_; }
    // The board's place in its widget at the current scale.
    QRect BoardRect() const;

    // The one scale of the layout that fills `room` without cutting anything off.
    static qreal FactorFor(QSize layout, QSize room);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Item {
        QRect rect;
        int fontPixels = -1;
        int penWidth = 0;
        qreal textMargin = 0;  // a memo's space around its text
        bool sizedByText = false;
    };
    void Apply();
    void Place(QWidget* w, const Item& item) const;
    int Scaled(int v) const;

    QWidget* board_;
    QSize layout_;
    qreal factor_ = 1.0;
    QPoint offset_;
    QHash<const QWidget*, Item> items_;
};

// Where a window whose client area holds the layout under a menu bar of `menuHeight` opens: at
// `wanted` when it fits `available` with its `frame`, otherwise moved and, when the screen is too
// small, made smaller with its aspect kept, so that the whole frame fits. The result is the
// client area's geometry, the menu bar included.
QRect FittedClientGeometry(QRect available, QMargins frame, QPoint wanted, QSize layout,
                           int menuHeight);

// The part of a screen's free area `available`, in logical pixels at the screen's device pixel
// `ratio`, that a window can fill without leaving the area by a device pixel. Qt rounds the free
// area's device pixels to logical ones, and each of a window's edges again: the whole logical
// area can be a device pixel larger than the free area.
QRect WholePixelArea(QRect available, QPoint screenOrigin, qreal ratio);

// A window frame's margins as Qt gives them, rounded from the device's pixels at `ratio`, each
// grown to the most device pixels it may stand for.
QMargins WholePixelFrame(QMargins frame, qreal ratio);
