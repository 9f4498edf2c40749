// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
#include "bench/bare_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Starts from the widget's current font, so family and style carry over; a size in pixels, unlike
// one in points, does not vary with the screen's DPI.
QFont PixelFont(const QWidget* w, int pixels, bool bold = false) {
    QFont font = w->font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Positions are relative to the parent, which also owns and deletes the widget. No layout is
// involved, so nothing moves these controls later.
template <class W>
W* Place(QWidget* parent, int x, int y, int width, int height) {
    auto* w = new W(parent);
    w->setGeometry(x, y, width, height);
    return w;
}

}  // namespace

BareWindow::BareWindow() {
    setWindowTitle(QStringLiteral("Bare"));
    // Children without a font of their own inherit this one; the title and the hidden labels set
    // theirs explicitly.
    setFont(PixelFont(this, 17));

    // Menu: three menus, a submenu, seven items, three of them checkable.
    QMenuBar* bar = menuBar();
    QMenu* game = bar->addMenu(QStringLiteral("Game"));
    game->addAction(QStringLiteral("New"));
    game->addAction(QStringLiteral("Exit"));
    QMenu* settings = bar->addMenu(QStringLiteral("Settings"));
    QMenu* time = settings->addMenu(QStringLiteral("Time interval"));
    for (const char* item : {"1 sec", "2 sec", "4 sec"}) {
        time->addAction(QString::fromLatin1(item))->setCheckable(true);
    }
    settings->addAction(QStringLiteral("Highscores ..."));
    bar->addMenu(QStringLiteral("Help"))->addAction(QStringLiteral("About"));

    auto* central = new QWidget(this);
    central->setFixedSize(887, 662);
    setCentralWidget(central);

    // The form's controls: a memo, 7 labels, 18 shapes, 8 edit boxes, a button.
    auto* memo = Place<QPlainTextEdit>(central, 16, 72, 575, 153);
    memo->setFocusPolicy(Qt::ClickFocus);
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setPlainText(QString(QStringLiteral("Some words of help text to wrap. ")).repeated(10));
    auto* title = Place<QLabel>(central, 57, 16, 772, 36);
    title->setText(QStringLiteral("Title"));
    title->setFont(PixelFont(title, 20, true));
    title->setAlignment(Qt::AlignCenter);
    const char* labels[] = {"Name", "Highscore", "Score", "Next blib", "0", "Time"};
    // Tops run from 76 to 376 in steps of 60; with the title these make the 7 labels.
    for (int i = 0; i < 6; ++i) {
        Place<QLabel>(central, 696, 76 + 60 * i, 80, 23)->setText(QString::fromLatin1(labels[i]));
    }
    for (int i = 0; i < 18; ++i) {
        Place<QWidget>(central, 16 + 45 * i, 300, 40, 40);
    }
    for (int i = 0; i < 8; ++i) {
        auto* box = Place<QLineEdit>(central, 16 + 100 * i, 624, 50, 31);
        box->setFocusPolicy(Qt::ClickFocus);
        box->setText(QStringLiteral("0"));
        // Only the first box can be typed in.
        if (i > 0) {
            box->setReadOnly(true);
        }
        // Overwritten on each pass, so timeBox() ends up returning the last box, at x = 16 + 100 *
        // 7 = 716.
        time_ = box;
    }
    auto* button = Place<QPushButton>(central, 778, 624, 94, 31);
    button->setText(QStringLiteral("Start"));
    button->setFocus();

    // The 20 circles and 20 labels made at start-up, hidden.
    for (int i = 0; i < 20; ++i) {
        auto* circle = Place<QWidget>(central, 21, 391, 40, 40);
        // An explicit hide() keeps the child hidden when the window is shown; otherwise it would
        // appear along with its parent.
        circle->hide();
        auto* label = new QLabel(central);
        label->setFont(PixelFont(label, 17, true));
        label->hide();
    }

    // Comes after the menus are filled, since the bar's size hint depends on them; the bar's
    // height is added to the central widget's fixed 662.
    resize(887, menuBar()->sizeHint().height() + 662);
}
