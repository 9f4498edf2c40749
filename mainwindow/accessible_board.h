// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// What the board tells a screen reader: the pictures on it said in words, computed from the game
// the window draws, so that a player who cannot see it hears what a sighted player sees.
#pragma once

#include <QAccessible>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "game/game.h"

class QWidget;
class TAnnouncer;
class TShape;

namespace board_text {
// Column c counts from 0; players count columns from 1, as the keys 1 to 4 do.
QString Column(int c, const QStringList& blibs, int total, int strikes);
QString StrikeBar(int c, int strikes);
// `column` is -1 while no column is marked: before the first draw.
QString NextBlib(int number, int column);
QString Marker(int column);
// The star of a hint over column c, and what is said when the hint is asked for.
QString HintStar(int c);
QString Hint(int c);
QString Arrow(int c);
QString ArrowDescription(int c);
// The k-th blib from the bottom (k from 1) of column c.
QString Blib(int number);
QString BlibPlace(int c, int k);

// What the screen reader says at once, whatever has the focus: a few words each, short enough
// for a one-second turn.
QString Draw(int value, int column);  // "8 to 3"
// A point and the new score, a strike, a closed column; empty for a blib that only adds up.
QString DropResult(int c, const DropOutcome& drop, int score);
enum class State { SetUp, Running, Paused };
QString StateName(State state);
// `best` as the best box shows it, a number but for a score text the table dialog stored.
QString GameOver(std::int32_t score, const QString& best);
QString WhatNext();
QString NameBox(const QString& name);
QString TooLate(int value, int column);  // the blib the clock dropped
// The keys that play the game, said once at start; all keys, shown and said on F1.
QString Keys();
QString KeysHelp();
// Said before the keys when a screen reader made the turns longer.
QString LongTurns(int seconds);
QString Player(const QString& name, std::int32_t best);
// One column on its key: total, blib count and strikes.
QString ColumnState(int c, int total, int count, int strikes);
// The board on F5, short enough to hear in a few seconds: each column's total and blib count
// and the turn length.
QString Board(const QStringList& columns, std::int32_t interval);
QString BoardColumn(int total, int count, int strikes);
}  // namespace board_text

// The main window's pieces that the board's texts are given to, and what the board asks of it.
struct BoardPieces {
    QWidget* window;     // the main window: whether it is active
    QWidget* board;      // where the announcements are put
    TShape* nextBlib;
    TShape* marker;
    std::array<TShape*, kColumns> columns, arrows, bars;
    std::array<TShape*, kSlots + 1> blibs;  // slots 1 to kSlots; [0] unused
    std::function<void()> chooseLongTurns;  // the longest turn, as its menu item chooses it
    std::function<QString()> nameBox;       // what the name box shows
};

class AccessibleBoard : public QAccessible::ActivationObserver {
public:
    // Gives the window's shapes their roles and texts, told from `game`.
    AccessibleBoard(const TGame& game, BoardPieces pieces);
    // The shapes outlive the board's texts while the window is taken down.
    ~AccessibleBoard() override;
    AccessibleBoard(const AccessibleBoard&) = delete;
    AccessibleBoard& operator=(const AccessibleBoard&) = delete;

    // Sends the events for every text that changed since the last call; does nothing while no
    // client reads the tree. Any client may read it: these follow Qt's bridge, not the screen
    // reader.
    void TellChanges();

    // A client that starts reads the board as it stands; only what changes after that is told.
    void accessibilityActiveChanged(bool active) override;

    // Announcements; each does nothing while no screen reader runs (ScreenReaderRuns), however
    // many other clients read the tree. While the clock runs, the
    // next turn's draw follows a drop or a start within a tick and would cut it off, so the two
    // go out together.
    void Drawn();
    void Dropped(const TDrop& drop);
    void StateChanged();
    // When the game-over box opens, and once it is closed. What the box says comes first; the
    // score and what to do next follow once the focus is back in the window: said earlier, the
    // screen reader's own speech of the box or of the focus would cut them off.
    void GameOver(std::int32_t score, const QString& best);
    void GameOverClosed();
    // The window became active: its focus has been told.
    void WindowActivated();
    void SayWholeState();
    void SayDraw();
    void SayColumn(int c);
    // A drop key pressed just after the clock dropped blib `value` into `column`.
    void SayTooLate(int value, int column);
    // When the name box already has the focus, the screen reader hears no focus change.
    void SayNameBox();
    // The player the name box chose, said in place of the new game that follows.
    void PlayerChosen(const QString& name, std::int32_t best);
    // The hint's star, told as the column it marks (`column` gives it, -1 for none), and the
    // hint said.
    void TellHint(TShape* star, std::function<int()> column);
    void SayHint(int c);
    // The last message said.
    QString LastSaid() const;

private:
    struct Told {
        TShape* shape;
        QString name;
        QString description;
    };
    QString ColumnText(int c, QAccessible::Text t) const;
    QString BarText(int c, QAccessible::Text t) const;
    QString NextBlibText(QAccessible::Text t) const;
    QString MarkerText(QAccessible::Text t) const;
    QString BlibText(int slot, QAccessible::Text t) const;
    int MarkedColumn() const;
    board_text::State GameState() const;
    void Say(QString text);
    void Prime();
    void Introduce();
    void Tell(TShape* shape, QAccessible::Role role,
              std::function<QString(QAccessible::Text)> texts);

    const TGame& game_;
    BoardPieces pieces_;
    std::vector<Told> told_;
    TAnnouncer* announcer_ = nullptr;  // made when first needed
    QString held_;                     // said with the next draw
    bool afterFocus_ = false;          // held_ waits for the window's focus
    QString intro_;                    // the keys, said once the window has the focus
    bool introduced_ = false;
    bool played_ = false;  // a game of this run has been started
    QString player_;       // said when the new game is set up
    // A screen reader that starts is introduced to.
    QMetaObject::Connection readerWatch_;
};
