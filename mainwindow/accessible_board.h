// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// What the board tells a screen reader: the pictures on it said in words, computed from the game
// the window draws, so that a player who cannot see it hears what a sighted player sees. Its
// words are in mainwindow/board_text.h; this is the one job of handing them over (the shapes'
// texts, the events when they change, the announcements and when each goes out), which is why
// its source runs past 300 lines: the timing of one announcement depends on the others.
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
#include "mainwindow/board_text.h"
#include "mainwindow/player_session.h"

class QWidget;
class TAnnouncer;
class TShape;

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

// A listener of the game and of the player's session: each report is told to a screen reader
// as events for the texts that changed and as announcements.
class AccessibleBoard : public QAccessible::ActivationObserver,
                        public TGameListener,
                        public TPlayerListener {
public:
    // Gives the window's shapes their roles and texts, told from `game`.
    AccessibleBoard(const TGame& game, BoardPieces pieces);
    // The shapes outlive the board's texts while the window is taken down.
    ~AccessibleBoard() override;
    AccessibleBoard(const AccessibleBoard&) = delete;
    AccessibleBoard& operator=(const AccessibleBoard&) = delete;

    // A client that starts reads the board as it stands; only what changes after that is told.
    void accessibilityActiveChanged(bool active) override;

    // The game's reports and the session's. The events for the texts that changed follow Qt's
    // bridge: any client may read the tree. The announcements go out only while a screen reader
    // runs (ScreenReaderRuns), however many other clients read the tree. While the clock runs,
    // the next turn's draw follows a drop or a start within a tick and would cut it off, so the
    // two go out together.
    void OnNewGame() override;
    void OnPhase() override;
    void OnDraw() override;
    void OnMarker() override;
    void OnDrop(const TDrop& drop) override;
    void OnPlayerChosen(const std::string& name, std::int32_t best) override;
    // What the box says comes first; the score and what to do next follow once the focus is
    // back in the window: said earlier, the screen reader's own speech of the box or of the
    // focus would cut them off.
    void OnGameOverShown(std::int32_t score, const std::string& best) override;
    void OnGameOverClosed() override;
    void OnHint(int c) override;

    // The window became active: its focus has been told.
    void WindowActivated();
    // What the player's keys ask for.
    void SayWholeState();
    void SayDraw();
    void SayColumn(int c);
    // A drop key pressed just after the clock dropped blib `value` into `column`.
    void SayTooLate(int value, int column);
    // When the name box already has the focus, the screen reader hears no focus change.
    void SayNameBox();
    // The hint's star, told as the column it marks (`column` gives it, -1 for none).
    void TellHint(TShape* star, std::function<int()> column);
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
    // Sends the events for every text that changed since the last call; does nothing while no
    // client reads the tree.
    void TellChanges();
    void StateChanged();
    void Dropped(const TDrop& drop);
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
