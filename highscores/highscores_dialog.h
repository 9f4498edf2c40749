// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The high-score dialog: shows the table of hi.txt best first, deletes players, resets the table.
// Created hidden at start-up and shown modally from the main window's Settings menu.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "forms/ui_highscores.h"
#include "highscores/store.h"
#include "platform/dialogs.h"

class TAnnouncer;

class TfHighScores : public QDialog, public Ui::TfHighScores {
    Q_OBJECT

public:
    explicit TfHighScores(QWidget* parent = nullptr);

    // The table was edited since the dialog was shown and is to be stored when it closes.
    bool Changed = false;

    // hi.txt as it was read when the grid was loaded; what changed since then is merged at store.
    std::vector<std::string> LoadedLines;

    // Event handlers.
    void FormActivate(QObject* Sender);
    void btDeleteClick(QObject* Sender);
    void btResetClick(QObject* Sender);
    void btCloseClick(QObject* Sender);
    void btCancelClick(QObject* Sender);

    // The data rows, the first one at 0. A cell keeps the bytes it was loaded from, so a name
    // that is not valid UTF-8 is stored back unchanged.
    int DataRows() const;
    hs::Row GridRow(int row) const;
    std::vector<hs::Row> GridRows() const;
    void SetGridRow(int row, const hs::Row& value);
    // Empties the rows, or fills the first ones with `filled`; the grid keeps at least 25 and
    // grows to `rows`. Each cell is written once.
    void ClearGrid(int rows = hs::kMaxPlayers, const std::vector<hs::Row>& filled = {});

    // Fonts and label sizes, set before the first showing.
    void ApplyLook();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool LookApplied = false;
    // What a screen reader says of a change the grid shows; made when first needed.
    TAnnouncer* Announcer = nullptr;
    void Say(const QString& text);
    std::string CellBytes(int row, int column) const;
    void SetCell(int row, int column, const std::string& bytes);
};

// The dialog, set before its form is built.
extern TfHighScores* fHighScores;

// Fills the grid from hi.txt, best first. Throws on a missing file or a score that is no integer.
void LoadHighscoreGrid();

// What a store found: the current player's score text, "0" when the table does not hold them,
// and the confirmation to show.
struct StoredTable {
    std::string highscore;
    MessageRequest message;
};
// Writes the grid back to hi.txt, keeping scores saved meanwhile. Throws on a file error; hi.txt
// is then unchanged.
StoredTable StoreHighscoreGrid(const std::string& currentPlayer);
