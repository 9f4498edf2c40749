// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The board's pieces that each column has, built from the one count of columns.
#include <QLineEdit>

#include "mainwindow/board_layout.h"
#include "mainwindow/keldro.h"
#include "platform/dialogs.h"

namespace {

TShape* NewShape(QWidget* parent, const QString& name, const QRect& geometry,
                 TShape::ShapeType shape, TColor brush, TColor pen, int penWidth) {
    auto* s = new TShape(parent);
    s->setObjectName(name);
    s->setGeometry(geometry);
    s->setShape(shape);
    s->setBrushColor(brush);
    s->setPenColor(pen);
    s->setPenWidth(penWidth);
    return s;
}

}  // namespace

// Each column's pieces take the places the form gave the first four, a pitch apart, and the
// form's order among its other pieces: the frames and arrows below the marker, so that it paints
// over them, and the bars and totals after the Start button.
void TfKeldro::BuildColumns() {
    QWidget* board = centralWidget();
    if (kBoardWidening > 0) {
        for (QWidget* piece : board->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (piece->x() >= kRightOfColumns) {
                piece->move(piece->x() + kBoardWidening, piece->y());
            }
        }
        ui_.StaticText1->resize(ui_.StaticText1->width() + kBoardWidening, ui_.StaticText1->height());
    }
    for (int c = 0; c < kColumns; ++c) {
        const int x = ColumnX(c);
        ColumnFrames[c] =
            NewShape(board, QStringLiteral("shCol%1").arg(c + 1),
                     QRect(x, kColumnTop, kColumnWidth, kColumnHeight), TShape::stRectangle,
                     clWhite, clBlack, 5);
        ColumnFrames[c]->stackUnder(ui_.shNextCol);
        NewShape(board, QStringLiteral("Shape%1").arg(c + 2),
                 QRect(x, kColumnTop, kColumnWidth, kColumnCoverHeight), TShape::stRectangle,
                 clForm, clForm, 1)
            ->stackUnder(ui_.shNextCol);
    }
    for (int c = 0; c < kColumns; ++c) {
        Arrows[c] = NewShape(board, QStringLiteral("shArrow%1").arg(c + 1),
                             QRect(ArrowX(c), kArrowTop, kArrowSize, kArrowSize),
                             TShape::stTriangleDown, clSilver, clBlack, 1);
        Arrows[c]->stackUnder(ui_.shNextCol);
        QObject::connect(Arrows[c], &TShape::mouseDown, this,
                         [this, c] { Guarded([&] { ArrowDown(c); }); });
    }
    for (int c = 0; c < kColumns; ++c) {
        BustBars[c] = NewShape(board, QStringLiteral("shColBust%1").arg(c + 1),
                               QRect(ColumnX(c), kBarTop, kColumnWidth, kBarHeight),
                               TShape::stRectangle, clLime, clBlack, 1);
    }
    for (int c = 0; c < kColumns; ++c) {
        auto* total = new QLineEdit(board);
        total->setObjectName(QStringLiteral("edTotal%1").arg(c + 1));
        total->setGeometry(ColumnX(c), kTotalTop, kColumnWidth, kTotalHeight);
        total->setFocusPolicy(Qt::ClickFocus);
        total->setText(QStringLiteral("0"));
        total->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        total->setReadOnly(true);
        total->setAccessibleName(tr("Column %1 total").arg(c + 1));
        TotalEdits[c] = total;
    }
}
