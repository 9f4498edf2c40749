// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The main window: the board, its controls, and the game's state. Its members are defined in the
// folder of the rule they carry out; each group below names its file.
#pragma once

#include <QMainWindow>
#include <QTimer>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "game/drop_rules.h"
#include "ui_keldro.h"

class AccessibleBoard;
class BoardScale;
class QLabel;
class QLineEdit;
struct SavedScore;
struct StoredTable;

class TfKeldro : public QMainWindow, public Ui::TfKeldro {
    Q_OBJECT

public:
    explicit TfKeldro(QWidget* parent = nullptr);  // mainwindow/keldro.cpp, as the destructor
    ~TfKeldro() override;

    // The clock; a plain member since it is no widget of the form.
    QTimer* tiKeldro;

    // Game state.
    std::int32_t NextValue = 0;
    std::int32_t NextColumn = 0;
    std::int32_t Interval = 0;
    std::int32_t TimeLeft = 0;
    std::int32_t ColumnsLeft = 0;
    bool ScoreSaved = false;
    std::array<TColumnState, kColumns> Columns{};
    std::array<TShape*, kSlots + 1> Blibs{};       // slots 1 to kSlots; [0] unused
    std::array<QLabel*, kSlots + 1> BlibLabels{};  // slots 1 to kSlots; [0] unused
    std::array<QLineEdit*, kColumns> TotalEdits{};
    std::array<TShape*, kColumns> BustBars{};

    // The board at the window's size; pieces that move during play move through it, in the
    // layout's pixels.
    BoardScale* Scale = nullptr;

    // The player's name as hi.txt bytes, as last accepted by the name box or read at start-up;
    // a name the file cannot hold falls back to it.
    std::string AcceptedName;

    // Each group of members below is defined in the one file its comment names.

    // Construction, start-up, Help > About, what a high-score routine found: mainwindow/keldro.cpp.
    void FormCreate(QObject* Sender);
    void mHelpAboutClick(QObject* Sender);
    void mHelpKeysClick(QObject* Sender);
    // Before the window is first shown: on a screen too small for the layout, the window is
    // moved and made smaller so that the whole of it, frame included, is in the screen's free area.
    void FitScreen();
    // The stored best in edHighscore and the save's message, if any.
    void ShowSavedScore(const SavedScore& saved);
    // The current player's score in edHighscore, then the confirmation.
    void ShowStoredTable(const StoredTable& stored);

    // The Game and Settings menus, the Start button, the name box, the keys: game/controls.cpp.
    void mGameNewClick(QObject* Sender);
    void mGameExitClick(QObject* Sender);
    void mSettingsTime1Click(QObject* Sender);
    void mSettingsTime2Click(QObject* Sender);
    void mSettingsTime4Click(QObject* Sender);
    void mSettingsHiClick(QObject* Sender);
    void btStartClick(QObject* Sender);
    void edNameEditingDone(QObject* Sender);
    // While a screen reader runs, a window or menu over the board pauses a running game: its
    // speech would keep the player from hearing the draws.
    void PauseForScreenReader();
    // The player's name as hi.txt bytes: the accepted name's own while the box still shows them,
    // so that a name that is not UTF-8 keeps its bytes, otherwise the box's text.
    std::string PlayerName() const;
    // The name a save records: the player's name when the file can hold it; otherwise the box
    // shows the accepted name again, the player is told why, and that name is saved.
    std::string NameToSave();

    // The clock's tick and the arrows: game/turn_clock.cpp.
    void tiKeldroTimer(QObject* Sender);
    void shArrow1MouseDown(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                           int X, int Y);
    void shArrow2MouseDown(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                           int X, int Y);
    void shArrow3MouseDown(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                           int X, int Y);
    void shArrow4MouseDown(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                           int X, int Y);
    // The arrow of column c (0 to 3): drops the blib on display when the column is in play.
    void ArrowDown(int c);
    // A drop key of column c: the arrow's drop, unless it came just after the clock's drop.
    void DropKey(int c);
    // The blib the clock dropped last, and when: a drop key pressed just after it was meant for
    // that blib, said too late to hear the next.
    struct ClockDrop {
        std::uint32_t at = 0;  // tick count
        std::int32_t value = 0;
        std::int32_t column = -1;  // -1: none yet
    } LastClockDrop;

    // The board's slots: game/board.cpp.
    // Shows or hides the blib in slot s together with its number.
    void ShowSlot(int s, bool shown);

    // What the board tells a screen reader: mainwindow/accessible_board.cpp.
    // BoardChanged() after the board changed sends the events for what it now tells, and costs
    // nothing while no screen reader runs.
    std::unique_ptr<AccessibleBoard> Accessible;
    void BoardChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;  // game/controls.cpp
    void changeEvent(QEvent* event) override;       // mainwindow/keldro.cpp
    void showEvent(QShowEvent* event) override;     // mainwindow/keldro.cpp

private:
    // The board's height the window is sized for until it is first shown: only then is the menu
    // bar's own height known.
    int boardHeight_ = 0;
    bool fitted_ = false;  // sized by FitScreen
    void ConnectHandlers();                                     // mainwindow/keldro.cpp
    void SetInterval(std::int32_t interval, QAction* checked);  // game/controls.cpp
};

// The main window, set before its creation handler runs.
extern TfKeldro* fKeldro;

// The number a box shows: the score, the best score.
std::int32_t BoxValue(const QLineEdit* box);
