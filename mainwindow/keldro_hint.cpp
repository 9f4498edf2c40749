// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The hint and the demo: the strategy's column marked on the board, or played turn by turn.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

#include "game/strategy.h"
#include "mainwindow/accessible_board.h"
#include "mainwindow/board_layout.h"
#include "mainwindow/board_scale.h"
#include "mainwindow/keldro.h"
#include "platform/dialogs.h"

namespace {

// Just above the column marker, the same star in a colour of its own.
constexpr int kHintTop = 301;
constexpr TColor kHintColour = clFuchsia;

// The program's name stays in every language.
QString DemoTitle() {
    return TfKeldro::tr("%1 - demo").arg(QStringLiteral("Keldro"));
}

// While the demo plays, the first key or mouse press anywhere in the program stops it and
// does nothing else. A key that is a shortcut comes first as its shortcut's question.
class DemoStopper : public QObject {
public:
    explicit DemoStopper(TfKeldro* window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::ShortcutOverride:
            case QEvent::KeyPress:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                break;
            default:
                return false;
        }
        if (window_->DemoPlaying()) {
            Guarded([this] { window_->StopDemo(); });
            if (event->type() == QEvent::ShortcutOverride) {
                swallow_ = static_cast<QKeyEvent*>(event)->key();
                event->accept();  // no shortcut: the key then comes as a press, kept here
            }
            return true;
        }
        if (event->type() == QEvent::KeyPress && swallow_ != 0) {
            const bool same = static_cast<QKeyEvent*>(event)->key() == swallow_;
            swallow_ = 0;
            return same;
        }
        return false;
    }

private:
    TfKeldro* window_;
    int swallow_ = 0;  // the key that stopped the demo, still to come as a press
};

}  // namespace

void TfKeldro::MakeHintStar() {
    shHint = new TShape(centralWidget());
    shHint->setObjectName(QStringLiteral("shHint"));
    shHint->setShape(TShape::stStar);
    shHint->setBrushColor(kHintColour);
    shHint->setPenColor(kHintColour);
    shHint->setPenWidth(ui_.shNextCol->penWidth());
    shHint->setGeometry(QRect(QPoint(MarkerX(0), kHintTop), ui_.shNextCol->size()));
    shHint->hide();
}

void TfKeldro::AddHintAndDemo() {
    // Plain letters, as the digits are: the name box takes them as typed text.
    mGameDemo = new QAction(tr("Demo"), this);
    mGameDemo->setObjectName(QStringLiteral("mGameDemo"));
    mGameDemo->setShortcut(QKeySequence(Qt::Key_D));
    mGameDemo->setMenuRole(QAction::NoRole);
    ui_.mGame->insertAction(ui_.mGameExit, mGameDemo);
    mHelpHint = new QAction(tr("Hint"), this);
    mHelpHint->setObjectName(QStringLiteral("mHelpHint"));
    mHelpHint->setShortcut(QKeySequence(Qt::Key_H));
    mHelpHint->setMenuRole(QAction::NoRole);
    ui_.mHelp->insertAction(ui_.mHelpKeys, mHelpHint);
    addAction(mGameDemo);
    addAction(mHelpHint);
    ConnectGuarded(mGameDemo, &QAction::triggered, this, &TfKeldro::mGameDemoClick);
    ConnectGuarded(mHelpHint, &QAction::triggered, this, &TfKeldro::mHelpHintClick);
    qApp->installEventFilter(new DemoStopper(this));
    if (Accessible) {
        Accessible->TellHint(shHint, [this] { return shHint->isHidden() ? -1 : HintColumn; });
    }
}

void TfKeldro::DrawHint() {
    if (HintColumn >= 0) {
        Scale->Move(shHint, QPoint(MarkerX(HintColumn), kHintTop));
    }
    shHint->setVisible(HintColumn >= 0);
}

// A hint drops nothing and scores nothing; the star stays until the next drop.
void TfKeldro::mHelpHintClick(QObject*) {
    const int c = ChooseColumn(ViewOf(game_));
    if (game_.Phase() == TPhase::Over || c < 0) {
        return;
    }
    HintColumn = c;
    DrawHint();
    TellPlayer([c](TPlayerListener& l) { l.OnHint(c); });
}

// From the board as it is, or from a new game after one that is over; one drop a turn, by the
// clock, into the column the strategy chose at the draw.
void TfKeldro::mGameDemoClick(QObject*) {
    if (DemoPlays) {
        return;
    }
    DemoPlays = true;
    DemoGame = true;
    if (game_.Phase() == TPhase::Over) {
        ui_.mGameNew->trigger();
    }
    HintColumn = -1;
    DrawHint();
    setWindowTitle(DemoTitle());
    // Each draw goes to the strategy's column, the blib on display too while the clock runs.
    game_.SteerDraws([](const TGame& game) { return ChooseColumn(ViewOf(game)); });
    if (!game_.ClockRuns()) {
        ui_.btStart->click();
    }
}

void TfKeldro::StopDemo() {
    if (!DemoPlays) {
        return;
    }
    DemoPlays = false;
    game_.SteerDraws(nullptr);
    setWindowTitle(QStringLiteral("Keldro"));
    if (game_.ClockRuns()) {
        ui_.btStart->click();  // paused, to be resumed or left
    }
}
