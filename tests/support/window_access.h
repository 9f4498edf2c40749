// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// For the tests and benchmarks only: the main window's form and pieces, to check what it shows;
// its game and session, to set up as play would reach them only slowly; and the drawing of a
// state set up so.
#pragma once

#include <QTimer>
#include <array>
#include <memory>
#include <string>

#include "game_access.h"
#include "mainwindow/keldro.h"

class AccessibleBoard;
class QAction;
class BoardScale;
class DropSounds;
class QLabel;
class QLineEdit;
class TShape;
struct StoredTable;

// What the window holds besides its form.
struct TfKeldroParts {
    QTimer*& tiKeldro;
    std::array<TShape*, kSlots + 1>& Blibs;       // slots 1 to kSlots; [0] unused
    std::array<QLabel*, kSlots + 1>& BlibLabels;  // slots 1 to kSlots; [0] unused
    std::array<TShape*, kColumns>& ColumnFrames;
    std::array<TShape*, kColumns>& Arrows;
    std::array<TShape*, kColumns>& BustBars;
    std::array<QLineEdit*, kColumns>& TotalEdits;
    BoardScale*& Scale;
    std::unique_ptr<AccessibleBoard>& Accessible;
    // The hint and the demo.
    QAction*& mHelpHint;
    QAction*& mGameDemo;
    TShape*& shHint;
    int& HintColumn;
    bool& DemoPlays;
    std::unique_ptr<DropSounds>& Sounds;
};

struct TfKeldroTestAccess {
    static Ui::TfKeldro& Form(TfKeldro& w) { return w.ui_; }
    static TfKeldroParts Parts(TfKeldro& w) {
        return {w.tiKeldro,  w.Blibs,      w.BlibLabels, w.ColumnFrames, w.Arrows,
                w.BustBars, w.TotalEdits, w.Scale,      w.Accessible,   w.mHelpHint,
                w.mGameDemo, w.shHint,    w.HintColumn, w.DemoPlays,    w.Sounds};
    }
    static TGame& Game(TfKeldro& w) { return w.game_; }
    static TPlayerSession& Session(TfKeldro& w) { return w.session_; }
    static void DrawNextBlib(TfKeldro& w) { w.DrawNextBlib(); }
    static void DrawColumn(TfKeldro& w, int c) { w.DrawColumn(c); }
    static void DrawScore(TfKeldro& w) { w.DrawScore(); }
    static void DrawBest(TfKeldro& w) { w.DrawBest(); }
    static std::string TypedName(const TfKeldro& w) { return w.TypedName(); }
    static void ShowStoredTable(TfKeldro& w, const StoredTable& stored) {
        w.ShowStoredTable(stored);
    }
};

// The window's form: its widgets as the layout made them.
inline Ui::TfKeldro& Form(TfKeldro& w) {
    return TfKeldroTestAccess::Form(w);
}
inline TfKeldroParts Parts(TfKeldro& w) {
    return TfKeldroTestAccess::Parts(w);
}
// The window's game, to play a move on: its listeners are told as in play.
inline TGame& GameOf(TfKeldro& w) {
    return TfKeldroTestAccess::Game(w);
}
// The window's game state, to set up: told to no listener, so drawn only by hand.
inline TGameState& StateOf(TfKeldro& w) {
    return StateOf(TfKeldroTestAccess::Game(w));
}
inline TPlayerSession& SessionOf(TfKeldro& w) {
    return TfKeldroTestAccess::Session(w);
}
inline void DrawNextBlib(TfKeldro& w) {
    TfKeldroTestAccess::DrawNextBlib(w);
}
inline void DrawColumn(TfKeldro& w, int c) {
    TfKeldroTestAccess::DrawColumn(w, c);
}
inline void DrawScore(TfKeldro& w) {
    TfKeldroTestAccess::DrawScore(w);
}
inline void DrawBest(TfKeldro& w) {
    TfKeldroTestAccess::DrawBest(w);
}
inline std::string TypedName(const TfKeldro& w) {
    return TfKeldroTestAccess::TypedName(w);
}
inline void ShowStoredTable(TfKeldro& w, const StoredTable& stored) {
    TfKeldroTestAccess::ShowStoredTable(w, stored);
}
