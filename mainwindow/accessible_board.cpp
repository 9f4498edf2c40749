// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
#include "mainwindow/accessible_board.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <utility>

#include "highscores/highscore_file.h"
#include "platform/announcer.h"
#include "platform/rtl.h"
#include "platform/screen_reader.h"
#include "platform/shape.h"

namespace {

QString ColumnRules() {
    return QCoreApplication::translate(
        "board_text",
        "Its blibs from the bottom up, its total and its strikes. A total of 20 scores a point and "
        "empties the column; going over 20, or five blibs short of 20, is a strike; the third "
        "strike closes the column.");
}

QString BarColours() {
    return QCoreApplication::translate(
        "board_text", "Lime for no strike, then yellow, orange, and red for the third.");
}

// Between the messages said as one: a full stop, which speech pauses at and never spells out
// (a semicolon or a colon it names at its usual punctuation level).
const QString kBetween = QStringLiteral(". ");

QString NextBlibRule() {
    return QCoreApplication::translate(
        "board_text",
        "Drops into the marked column when the time runs out, or at once into the column of the "
        "arrow pressed.");
}

}  // namespace

AccessibleBoard::AccessibleBoard(const TGame& game, BoardPieces pieces)
    : game_(game), pieces_(std::move(pieces)) {
    using Text = QAccessible::Text;
    Tell(pieces_.nextBlib, QAccessible::Graphic, [this](Text t) { return NextBlibText(t); });
    Tell(pieces_.marker, QAccessible::Graphic, [this](Text t) { return MarkerText(t); });
    for (int c = 0; c < kColumns; ++c) {
        Tell(pieces_.columns[c], QAccessible::Graphic,
             [this, c](Text t) { return ColumnText(c, t); });
        Tell(pieces_.bars[c], QAccessible::Graphic, [this, c](Text t) { return BarText(c, t); });
        Tell(pieces_.arrows[c], QAccessible::Button, [c](Text t) {
            switch (t) {
                case QAccessible::Name:
                    return board_text::Arrow(c);
                case QAccessible::Description:
                    return board_text::ArrowDescription(c);
                case QAccessible::Accelerator:
                    return QString::number(c + 1);
                default:
                    return QString();
            }
        });
    }
    for (int s = 1; s <= kSlots; ++s) {
        Tell(pieces_.blibs[s], QAccessible::Graphic, [this, s](Text t) { return BlibText(s, t); });
    }
    QAccessible::installActivationObserver(this);
    if (QAccessible::isActive()) {
        Prime();
    }
    readerWatch_ = QObject::connect(&TScreenReader::Instance(), &TScreenReader::runsChanged,
                                    pieces_.window, [this](bool runs) {
                                        if (runs) {
                                            Introduce();
                                        }
                                    });
    if (ScreenReaderRuns()) {
        Introduce();
    }
}

AccessibleBoard::~AccessibleBoard() {
    QObject::disconnect(readerWatch_);
    QAccessible::removeActivationObserver(this);
    for (const Told& told : told_) {
        told.shape->setAccessibleTexts(QAccessible::Client, {});
    }
}

void AccessibleBoard::Tell(TShape* shape, QAccessible::Role role,
                           std::function<QString(QAccessible::Text)> texts) {
    shape->setAccessibleTexts(role, std::move(texts));
    // The copies start empty. Prime fills them once accessibility is active.
    told_.push_back({shape, QString(), QString()});
}

// The star shows the column the blib on display goes to, from the first draw on.
int AccessibleBoard::MarkedColumn() const {
    return game_.MarkerShown() ? game_.MarkerColumn() : -1;
}

QString AccessibleBoard::ColumnText(int c, QAccessible::Text t) const {
    if (t == QAccessible::Description) {
        return ColumnRules();
    }
    if (t != QAccessible::Name) {
        return {};
    }
    QStringList blibs;
    for (int k = 0; k < kSlotsPerColumn; ++k) {
        if (game_.Shows(c, k)) {
            blibs << QString::number(game_.Blibs()[c][k]);
        }
    }
    return board_text::Column(c, blibs, game_.Columns()[c].Total, game_.Strikes()[c]);
}

QString AccessibleBoard::BarText(int c, QAccessible::Text t) const {
    if (t == QAccessible::Description) {
        return BarColours();
    }
    return t == QAccessible::Name ? board_text::StrikeBar(c, game_.Strikes()[c]) : QString();
}

QString AccessibleBoard::NextBlibText(QAccessible::Text t) const {
    if (t == QAccessible::Description) {
        return NextBlibRule();
    }
    return t == QAccessible::Name ? board_text::NextBlib(game_.NextValue(), MarkedColumn())
                                  : QString();
}

QString AccessibleBoard::MarkerText(QAccessible::Text t) const {
    return t == QAccessible::Name ? board_text::Marker(MarkedColumn()) : QString();
}

// A blib off the board tells nothing: its slot may still hold the number of a blib long gone.
QString AccessibleBoard::BlibText(int slot, QAccessible::Text t) const {
    const int c = ColumnOfSlot(slot), k = slot - FirstSlot(c);
    if (!game_.Shows(c, k)) {
        return {};
    }
    switch (t) {
        case QAccessible::Name:
            return board_text::Blib(game_.Blibs()[c][k]);
        case QAccessible::Description:
            return board_text::BlibPlace(c, k + 1);
        default:
            return {};
    }
}

// Any client of the tree reads it as it stands; only what changes after that is told. The
// introduction waits for the bridge that carries it.
void AccessibleBoard::accessibilityActiveChanged(bool active) {
    if (active) {
        Prime();
        if (!intro_.isEmpty() && pieces_.window->isActiveWindow()) {
            WindowActivated();
        }
    }
}

// A screen reader that runs before the first game of the run starts gets turns its speech fits
// in, unless the player chose a turn length already. The system may tell of the screen reader a
// little after the window is up, and a screen reader may start at any time.
void AccessibleBoard::Introduce() {
    if (introduced_) {
        return;
    }
    introduced_ = true;
    const bool fresh = game_.Phase() == TPhase::SetUp && game_.Interval() == 2000 && !played_;
    intro_ = board_text::Keys();
    if (fresh) {
        pieces_.chooseLongTurns();
        intro_ = board_text::LongTurns(game_.Interval() / 1000) + intro_;
    }
    if (pieces_.window->isActiveWindow()) {
        WindowActivated();
    }
}

// Takes the present texts as the starting point without sending events.
void AccessibleBoard::Prime() {
    for (Told& told : told_) {
        told.name = told.shape->accessibleText(QAccessible::Name);
        told.description = told.shape->accessibleText(QAccessible::Description);
    }
}

// Compares each shape's texts with the copies from the last call and sends one event for each that
// differs, so it has to be called after the game has changed.
void AccessibleBoard::TellChanges() {
    if (!QAccessible::isActive()) {
        return;
    }
    for (Told& told : told_) {
        const QString name = told.shape->accessibleText(QAccessible::Name);
        if (name != told.name) {
            // Stored before the event is sent, so a nested call would find nothing left to tell.
            told.name = name;
            QAccessibleEvent event(told.shape, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
        }
        const QString description = told.shape->accessibleText(QAccessible::Description);
        if (description != told.description) {
            told.description = description;
            QAccessibleEvent event(told.shape, QAccessible::DescriptionChanged);
            QAccessible::updateAccessibility(&event);
        }
    }
}

// A game over is told as a game to set up: New game is what comes next.
board_text::State AccessibleBoard::GameState() const {
    switch (game_.Phase()) {
        case TPhase::Running:
            return board_text::State::Running;
        case TPhase::Paused:
            return board_text::State::Paused;
        case TPhase::SetUp:
        case TPhase::Over:
            break;
    }
    return board_text::State::SetUp;
}

// The text is taken by value because callers pass held_ itself, which the first step clears.
// Whatever is said drops the waiting words and the wait for focus, so a caller that wants held_
// heard must put it into the text.
void AccessibleBoard::Say(QString text) {
    held_.clear();
    afterFocus_ = false;
    // Made at the first speech; until then LastSaid returns an empty text.
    if (announcer_ == nullptr) {
        announcer_ = new TAnnouncer(pieces_.board);
    }
    announcer_->announce(text);
}

void AccessibleBoard::TellHint(TShape* star, std::function<int()> column) {
    Tell(star, QAccessible::Graphic, [column = std::move(column)](QAccessible::Text t) {
        const int c = column();
        return t == QAccessible::Name && c >= 0 ? board_text::HintStar(c) : QString();
    });
}

// The star's text changed; the column is said as asked for, to the screen reader only, as the
// keys' answers are.
void AccessibleBoard::OnHint(int c) {
    TellChanges();
    if (QAccessible::isActive()) {
        Say(board_text::Hint(c));
    }
}

QString AccessibleBoard::LastSaid() const {
    return announcer_ == nullptr ? QString() : announcer_->text();
}

void AccessibleBoard::OnNewGame() {
    TellChanges();
    StateChanged();
}

void AccessibleBoard::OnPhase() {
    StateChanged();
}

void AccessibleBoard::OnMarker() {
    TellChanges();
}

void AccessibleBoard::OnDrop(const TDrop& drop) {
    TellChanges();
    Dropped(drop);
}

// A draw with no column left ends the game at once: nothing to tell.
void AccessibleBoard::OnDraw() {
    if (!game_.ClockRuns()) {
        return;
    }
    TellChanges();
    if (!ScreenReaderRuns()) {
        return;
    }
    const QString draw = board_text::Draw(game_.NextValue(), game_.NextColumn());
    // The number first: the player acts on it.
    Say(held_.isEmpty() ? draw : draw + kBetween + held_);
}

void AccessibleBoard::Dropped(const TDrop& drop) {
    if (!ScreenReaderRuns()) {
        return;
    }
    const QString result = board_text::DropResult(drop.column, drop.outcome, game_.Score());
    if (result.isEmpty()) {
        return;
    }
    // Game over says it with the score; a running clock, with the draw that follows.
    if (drop.gameOver || game_.ClockRuns()) {
        held_ = held_.isEmpty() ? result : held_ + kBetween + result;
    } else {
        Say(result);
    }
}

void AccessibleBoard::StateChanged() {
    played_ = played_ || game_.ClockRuns();
    if (!ScreenReaderRuns()) {
        return;
    }
    const board_text::State state = GameState();
    const QString name = state == board_text::State::SetUp && !player_.isEmpty()
                             ? std::exchange(player_, QString())
                             : board_text::StateName(state);
    if (state == board_text::State::Running) {
        held_ = name;
    } else {
        // A pause within the tick after a drop: its result has not gone out yet.
        Say(held_.isEmpty() || state == board_text::State::SetUp
                ? name
                : held_ + kBetween + name);
    }
}

void AccessibleBoard::OnGameOverShown(std::int32_t score, const std::string& best) {
    if (!ScreenReaderRuns()) {
        return;
    }
    const QString over = board_text::GameOver(score, FromBytes(best));
    held_ = held_.isEmpty() ? over : held_ + kBetween + over;
}

void AccessibleBoard::OnGameOverClosed() {
    if (!ScreenReaderRuns()) {
        return;
    }
    held_ = held_.isEmpty() ? board_text::WhatNext()
                            : held_ + kBetween + board_text::WhatNext();
    if (pieces_.window->isActiveWindow()) {
        Say(held_);
    } else {
        afterFocus_ = true;
    }
}

void AccessibleBoard::WindowActivated() {
    if (!intro_.isEmpty()) {
        if (!QAccessible::isActive()) {
            return;  // said once the bridge is up
        }
        // After the focus event that the activation sends next.
        QTimer::singleShot(0, pieces_.window, [this, text = std::exchange(intro_, QString())] { Say(text); });
        return;
    }
    if (!afterFocus_) {
        return;
    }
    afterFocus_ = false;
    // After the focus event that the activation sends next.
    QTimer::singleShot(0, pieces_.window, [this, text = held_] {
        if (held_ == text) {
            Say(text);
        }
    });
}

void AccessibleBoard::SayWholeState() {
    if (!ScreenReaderRuns()) {
        return;
    }
    QStringList columns;
    for (int c = 0; c < kColumns; ++c) {
        columns << board_text::BoardColumn(game_.Columns()[c].Total, game_.Columns()[c].Count,
                                           game_.Strikes()[c]);
    }
    Say(board_text::Board(columns, game_.Interval()));
}

void AccessibleBoard::SayDraw() {
    if (!ScreenReaderRuns()) {
        return;
    }
    const int column = MarkedColumn();
    Say(column < 0 ? QCoreApplication::translate("board_text", "nothing drawn yet") : board_text::Draw(game_.NextValue(), column));
}

void AccessibleBoard::SayColumn(int c) {
    if (ScreenReaderRuns()) {
        Say(board_text::ColumnState(c, game_.Columns()[c].Total, game_.Columns()[c].Count,
                                    game_.Strikes()[c]));
    }
}

void AccessibleBoard::SayTooLate(int value, int column) {
    if (ScreenReaderRuns()) {
        Say(board_text::TooLate(value, column));
    }
}

void AccessibleBoard::OnPlayerChosen(const std::string& name, std::int32_t best) {
    if (ScreenReaderRuns()) {
        player_ = board_text::Player(FromBytes(name), best);
    }
}

void AccessibleBoard::SayNameBox() {
    if (ScreenReaderRuns()) {
        Say(board_text::NameBox(pieces_.nameBox()));
    }
}
