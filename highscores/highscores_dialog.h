// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The high-score dialog: shows the table of hi.txt best first, deletes players, resets the table.
// Made hidden over the main window when first asked for, kept from then on, and shown modally
// from the main window's Settings menu.
#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <string>
#include <vector>

#include "highscores/store.h"
#include "platform/dialogs.h"
#include "ui_highscores.h"

// The grid's rows as the bytes they were loaded from, so that a name that is not valid UTF-8 is
// stored back unchanged. A table of any length is taken in one move, and a cell's text is made
// only when the grid draws or reads it.
class HighScoreRows : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const std::vector<hs::Row>& Rows() const { return rows_; }
    void SetRow(int row, const hs::Row& value);
    void SetRows(std::vector<hs::Row> rows);

private:
    std::vector<hs::Row> rows_;
};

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

    // The data rows, the first one at 0, as sgHighScores shows them.
    int DataRows() const;
    const hs::Row& GridRow(int row) const;
    const std::vector<hs::Row>& GridRows() const;
    void SetGridRow(int row, const hs::Row& value);
    // Empties the rows, or fills the first ones with `filled`; the grid keeps at least 25 and
    // grows to `rows`.
    void ClearGrid(int rows = hs::kMaxPlayers, std::vector<hs::Row> filled = {});

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ApplyLook();
    HighScoreRows* Rows = nullptr;
    // What a screen reader says of a change the grid shows; made when first needed.
    TAnnouncer* Announcer = nullptr;
    void Say(const QString& text);
};

// The dialog: made over the main window the first time it is asked for, and then the same one
// until the main window goes. The one way to it, so that nothing builds it twice or misses it.
TfHighScores& HighScores();
// The window the dialog belongs to, given by the main window as it is made.
void SetHighScoresOwner(QWidget* owner);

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
