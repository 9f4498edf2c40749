// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
#include "highscores/highscores_dialog.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QKeyEvent>
#include <QShowEvent>
#include <QTableWidgetItem>
#include <algorithm>

#include "highscores/highscore_file.h"
#include "highscores/table_edits.h"
#include "platform/dialogs.h"
#include "platform/textfile.h"

TfHighScores* fHighScores = nullptr;

namespace {
constexpr Qt::WindowFlags kWindowFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
constexpr int kLeft = 234;
constexpr int kTop = 143;
constexpr int kClientWidth = 502;
constexpr int kClientHeight = 355;
constexpr int kFontPixels = 17;

const QString kCaption = QStringLiteral("Keldro highscores");

// Consolas, then Courier New, which every Windows desktop has, then the system's fixed-pitch font,
// so the padded score texts line up on the right; the hint makes any fallback fixed-pitch too.
QFont GridFont() {
    QFont font(QStringLiteral("Consolas"));
    font.setFamilies({QStringLiteral("Consolas"), QStringLiteral("Courier New"),
                      QFontDatabase::systemFont(QFontDatabase::FixedFont).family()});
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(kFontPixels);
    return font;
}
}  // namespace

TfHighScores::TfHighScores(QWidget* parent) : QDialog(parent, kWindowFlags) {
    fHighScores = this;
    setupUi(this);
    sgHighScores->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    sgHighScores->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ClearGrid();

    // Without an explicit position QDialog centres itself over the main window when shown.
    setGeometry(kLeft, kTop, kClientWidth, kClientHeight);

    ConnectGuarded(btDelete, &QPushButton::clicked, this, &TfHighScores::btDeleteClick);
    ConnectGuarded(btReset, &QPushButton::clicked, this, &TfHighScores::btResetClick);
    ConnectGuarded(btClose, &QPushButton::clicked, this, &TfHighScores::btCloseClick);
    ConnectGuarded(btCancel, &QPushButton::clicked, this, &TfHighScores::btCancelClick);
}

// The fonts are looked up when the dialog is first shown: finding Consolas or its fallback is
// work that start-up need not wait for.
void TfHighScores::ApplyLook() {
    if (LookApplied) {
        return;
    }
    LookApplied = true;
    QFont font = this->font();
    font.setPixelSize(kFontPixels);
    setFont(font);
    // Labels take the size of their caption in the font at hand, so none is cut off.
    for (QLabel* label : {Label1, Label2, Label3}) {
        label->adjustSize();
    }

    const QFont gridFont = GridFont();
    sgHighScores->setFont(gridFont);
    sgHighScores->horizontalHeader()->setFont(gridFont);
}

void TfHighScores::showEvent(QShowEvent* event) {
    ApplyLook();
    QDialog::showEvent(event);
    // Only the showing itself: the dialog is activated again each time a message box over it
    // closes, and that must keep the name box and Changed.
    if (!event->spontaneous()) {
        Guarded([this] { FormActivate(this); });
    }
}

void TfHighScores::keyPressEvent(QKeyEvent* event) {
    // The dialog has neither a default nor a cancel button. F5 puts the focus in the table,
    // which the tab order leaves out, so that a screen reader reads its rows.
    switch (event->key()) {
        case Qt::Key_F5: {
            // The row becomes current after the focus is in, so that its cell is told as focused.
            const int row = std::max(sgHighScores->currentRow(), 0);
            sgHighScores->setFocus(Qt::ShortcutFocusReason);
            sgHighScores->setCurrentIndex({});
            sgHighScores->setCurrentCell(row, 0);
            event->accept();
            return;
        }
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            event->accept();
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

void TfHighScores::FormActivate(QObject*) {
    edName->clear();
    Changed = false;
}

void TfHighScores::btDeleteClick(QObject*) {
    const QString name = edName->text();
    // The names as the grid shows them, so that the typed text matches what the player sees.
    std::vector<hs::Row> rows(static_cast<std::size_t>(DataRows()));
    for (int row = 0; row < DataRows(); ++row) {
        rows[std::size_t(row)].name = ToBytes(sgHighScores->item(row, 0)->text());
    }
    const std::vector<hs::Row> shown = rows;
    switch (hs::DeletePlayer(rows, ToBytes(name))) {
        case hs::DeleteOutcome::NoName:
            return;
        case hs::DeleteOutcome::DefaultPlayer:
            MessageDlg(kCaption, QStringLiteral("You cannot delete the default user \"Blib\"!"),
                       MsgKind::Error, mbOK, mbOK);
            return;
        case hs::DeleteOutcome::NotFound:
            MessageDlg(kCaption,
                       QStringLiteral("Invalid user name \"") + name + QStringLiteral("\"!"),
                       MsgKind::Error, mbOK, mbOK);
            return;
        case hs::DeleteOutcome::Deleted:
            break;
    }
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (rows[row].name != shown[row].name) {
            SetGridRow(int(row), rows[row]);
        }
    }
    Changed = true;
}

void TfHighScores::btResetClick(QObject*) {
    std::vector<hs::Row> rows(static_cast<std::size_t>(DataRows()));
    hs::ResetTable(rows);
    ClearGrid(DataRows(), rows);
    Changed = true;
}

void TfHighScores::btCloseClick(QObject*) {
    close();
}

void TfHighScores::btCancelClick(QObject*) {
    Changed = false;
    close();
}

int TfHighScores::DataRows() const {
    return sgHighScores->rowCount();
}

hs::Row TfHighScores::GridRow(int row) const {
    return {CellBytes(row, 0), CellBytes(row, 1)};
}

std::vector<hs::Row> TfHighScores::GridRows() const {
    std::vector<hs::Row> rows;
    rows.reserve(std::size_t(DataRows()));
    for (int row = 0; row < DataRows(); ++row) {
        rows.push_back(GridRow(row));
    }
    return rows;
}

void TfHighScores::SetGridRow(int row, const hs::Row& value) {
    SetCell(row, 0, value.name);
    SetCell(row, 1, value.score);
}

void TfHighScores::ClearGrid(int rows, const std::vector<hs::Row>& filled) {
    sgHighScores->setRowCount(std::max(rows, hs::kMaxPlayers));
    for (int row = 0; row < DataRows(); ++row) {
        SetGridRow(row, std::size_t(row) < filled.size() ? filled[std::size_t(row)] : hs::Row{});
    }
}

std::string TfHighScores::CellBytes(int row, int column) const {
    const QTableWidgetItem* item = sgHighScores->item(row, column);
    if (item == nullptr) {
        return {};
    }
    const QByteArray bytes = item->data(Qt::UserRole).toByteArray();
    // The loaded bytes while the text is still theirs; otherwise the text as shown.
    if (FromBytes(bytes.toStdString()) == item->text()) {
        return bytes.toStdString();
    }
    return ToBytes(item->text());
}

void TfHighScores::SetCell(int row, int column, const std::string& bytes) {
    // A new item, filled before it goes in: the grid hears of the cell once, not three times,
    // which is most of what the load of a large table costs.
    auto* item = new QTableWidgetItem(FromBytes(bytes));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setData(Qt::UserRole, QByteArray::fromStdString(bytes));
    sgHighScores->setItem(row, column, item);
}

void LoadHighscoreGrid() {
    TfHighScores& f = *fHighScores;
    f.ClearGrid();
    std::vector<std::string> lines = rtl::ReadTextLines(hs::kFileName);
    const std::vector<hs::Row> rows = hs::LoadTable(lines);
    f.ClearGrid(int(rows.size()), rows);
    f.LoadedLines = std::move(lines);
}

StoredTable StoreHighscoreGrid(const std::string& currentPlayer) {
    const TfHighScores& f = *fHighScores;
    const hs::StoreResult result =
        hs::StoreTableFile(hs::kFileName, hs::kTmpName, f.GridRows(), f.LoadedLines, currentPlayer);
    return {result.highscore,
            {QStringLiteral("Highscores"), QStringLiteral("Highscore table has been changed!"),
             MsgKind::Information, mbOK, mbOK}};
}
