// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The main window: it draws the game's state (game/game.h) and turns the player's actions into
// the game's moves. Its members are defined in this folder; each group below names its file.
#pragma once

#include <QMainWindow>
#include <QTimer>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "mainwindow/player_session.h"
#include "ui_keldro.h"

class AccessibleBoard;
class BoardScale;
class DropSounds;
class QAction;
class QLabel;
class QLineEdit;
struct SavedScore;
struct StoredTable;

// The window is the first listener of the game after the session: it draws each change, then
// the board's accessibility layer tells it. Its form and its state are its own; what others
// reach are the game, the session and the handlers of the player's and the clock's actions.
class TfKeldro : public QMainWindow, private TGameListener {
    Q_OBJECT

public:
    explicit TfKeldro(QWidget* parent = nullptr);  // mainwindow/keldro.cpp, as the destructor
    ~TfKeldro() override;

    // The game; the widgets only show it.
    const TGame& Game() const { return game_; }
    // Who plays, their best, whether the score is saved.
    const TPlayerSession& Session() const { return session_; }

    // Each group of members below is defined in the one file its comment names.

    // Construction, start-up, the Help menu: mainwindow/keldro.cpp.
    void FormCreate(QObject* Sender);
    void mHelpAboutClick(QObject* Sender);
    void mHelpKeysClick(QObject* Sender);
    // Before the window is first shown: on a screen too small for the layout, the window is
    // moved and made smaller so that the whole of it, frame included, is in the screen's free area.
    void FitScreen();
    // Once shown: fitted again if the frame that a window manager gave the window, larger than
    // the one FitScreen allowed for, takes it out of the free area.
    void FitToKnownFrame();
    // The Game and Settings menus, the Start button, the keys: mainwindow/keldro_controls.cpp.
    void mGameNewClick(QObject* Sender);
    void mGameExitClick(QObject* Sender);
    void mSettingsTime1Click(QObject* Sender);
    void mSettingsTime2Click(QObject* Sender);
    void mSettingsTime4Click(QObject* Sender);
    void mSettingsHiClick(QObject* Sender);
    // Settings > Sounds turns the sounds on and off (mainwindow/keldro_controls.cpp).
    void mSettingsSoundsClick(QObject* Sender);
    void btStartClick(QObject* Sender);

    // The name box: mainwindow/keldro_name.cpp.
    void edNameEditingDone(QObject* Sender);

    // The clock's tick, the arrows and drop keys: mainwindow/keldro_play.cpp.
    void tiKeldroTimer(QObject* Sender);
    // The arrow of column c (from 0): drops the blib on display when the column is in play.
    void ArrowDown(int c);
    // A drop key of column c: the arrow's drop, unless it came just after the clock's drop.
    void DropKey(int c);

    // The hint and the demo, played by the strategy of game/strategy.h:
    // mainwindow/keldro_hint.cpp.
    void mHelpHintClick(QObject* Sender);
    void mGameDemoClick(QObject* Sender);
    bool DemoPlaying() const { return DemoPlays; }
    // Any key or click while the demo plays: it stops, and the game is paused.
    void StopDemo();

protected:
    void keyPressEvent(QKeyEvent* event) override;  // mainwindow/keldro_controls.cpp
    void changeEvent(QEvent* event) override;       // mainwindow/keldro.cpp
    void showEvent(QShowEvent* event) override;     // mainwindow/keldro.cpp
#ifdef Q_OS_WIN
    // Maximised into the screen's free area, as windows with a maximise button are.
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
#endif

private:
    // The tests set up a game or a session that play would reach only slowly, and read the
    // window's pieces (tests/support/window_access.h).
    friend struct TfKeldroTestAccess;

    // Before the pieces that show them, so that they outlive them while the window is taken
    // down.
    TGame game_;
    bool ticking_ = false;  // the clock's tick is being played: its drop is the clock's
    TPlayerSession session_;
    std::vector<TPlayerListener*> playerListeners_;

    Ui::TfKeldro ui_;
    // The clock; a plain member since it is no widget of the form.
    QTimer* tiKeldro = nullptr;

    std::array<TShape*, kSlots + 1> Blibs{};       // slots 1 to kSlots; [0] unused
    std::array<QLabel*, kSlots + 1> BlibLabels{};  // slots 1 to kSlots; [0] unused
    // Each column's frame, arrow, strike bar and total, built by BuildColumns
    // (mainwindow/keldro_board.cpp).
    std::array<TShape*, kColumns> ColumnFrames{};
    std::array<TShape*, kColumns> Arrows{};
    std::array<TShape*, kColumns> BustBars{};
    std::array<QLineEdit*, kColumns> TotalEdits{};

    // The board at the window's size; pieces that move during play move through it, in the
    // layout's pixels.
    BoardScale* Scale = nullptr;

    // What the board tells a screen reader (mainwindow/accessible_board.cpp): a listener of the
    // game and of the player's session, subscribed once the window is built.
    std::unique_ptr<AccessibleBoard> Accessible;
    // The sounds that answer the game's drops (mainwindow/drop_sounds.cpp): a listener of the
    // game.
    std::unique_ptr<DropSounds> Sounds;

    // The board's height the window is sized for until it is first shown: only then is the menu
    // bar's own height known.
    int boardHeight_ = 0;
    bool fitted_ = false;  // sized by FitScreen
    QMargins fittedFrame_;       // the frame it allowed for
    bool frameGuessed_ = false;  // until the window manager tells the real one

    void ConnectHandlers();  // mainwindow/keldro.cpp
    void BuildColumns();     // mainwindow/keldro_board.cpp

    // mainwindow/keldro_controls.cpp.
    void SetInterval(std::int32_t interval);
    // The Start button enabled or not, the focus kept in the window.
    void EnableStart(bool enabled);
    // While a screen reader runs, a window or menu over the board pauses a running game: its
    // speech would keep the player from hearing the draws.
    void PauseForScreenReader();

    // mainwindow/keldro_name.cpp.
    // The name box's text as hi.txt bytes: the player's name's own while the box still shows
    // it, so that a name that is not UTF-8 keeps its bytes.
    std::string TypedName() const;
    // The name a save records: the typed name when the file can hold it; otherwise the box
    // shows the player's name again, the player is told why, and that name is saved.
    std::string NameToSave();
    // The box goes back to the player's name, and the player is told why the typed one cannot
    // stay.
    void RefuseName(const std::string& problem);

    // The game's reports, drawn, and the end of a game: mainwindow/keldro_play.cpp.
    void OnNewGame() override;
    void OnPhase() override;
    void OnInterval() override;
    void OnTime() override;
    void OnDraw() override;
    void OnMarker() override;
    void OnDrop(const TDrop& drop) override;
    void OnGameOver() override;
    // The end of a game, the one place for it: the clock stopped, the "Game over" box, the score
    // saved once, the player's listeners told.
    void FinishGame();
    // Saves the score as it is now, shows the stored best, and marks the score saved: at the
    // game's end and at the exit question.
    void SaveScore();
    template <typename F>
    void TellPlayer(F f) {
        for (TPlayerListener* listener : playerListeners_) {
            f(*listener);
        }
    }
    // The blib the clock dropped last, and when: a drop key pressed just after it was meant for
    // that blib, said too late to hear the next.
    struct ClockDrop {
        std::uint32_t at = 0;  // tick count
        std::int32_t value = 0;
        std::int32_t column = -1;  // -1: none yet
    } LastClockDrop;

    // Drawing the game: mainwindow/keldro_draw.cpp. Each draws one part of the board as the game
    // holds it; none reads a widget.
    void DrawColumn(int c);       // its blibs, total and strike bar
    void DrawSlot(int c, int k);  // the blib in place k (from 0, bottom up) of column c
    void DrawTotal(int c);        // the column's total and strike bar
    void DrawNextBlib();
    void DrawMarker();
    void DrawTime();
    // Each box is written only when what it shows changed: a screen reader hears every write.
    void DrawScore();
    void DrawBest();
    void DrawClock();     // the timer runs while the game does
    void DrawStart();     // the Start button's caption and whether it can be pressed
    void DrawInterval();  // the check mark of the turn length
    // Shows or hides the blib in slot s together with its number.
    void ShowSlot(int s, bool shown);
    // The stored best and the save's message, if any.
    void ShowSavedScore(const SavedScore& saved);
    // The player's best as the table holds it, drawn.
    void SetBest(const std::string& best);
    // The current player's score as the table now holds it, then the confirmation.
    void ShowStoredTable(const StoredTable& stored);

    // The hint and the demo: mainwindow/keldro_hint.cpp.
    QAction* mHelpHint = nullptr;
    QAction* mGameDemo = nullptr;
    TShape* shHint = nullptr;  // the hint's star, over the column hinted, until the next drop
    int HintColumn = -1;       // -1: no hint on the board
    bool DemoPlays = false;
    bool DemoGame = false;  // a demo has played in this game: its score is nobody's
    void MakeHintStar();    // before the board's scale takes the pieces' places
    void AddHintAndDemo();  // the menu items, their keys, the star told to a screen reader
    void DrawHint();
};

// The main window, set before its creation handler runs.
extern TfKeldro* fKeldro;
