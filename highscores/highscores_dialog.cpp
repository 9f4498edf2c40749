// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
#include "highscores/highscores_dialog.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QShowEvent>
#include <algorithm>

#include "highscores/highscore_file.h"
#include "highscores/table_edits.h"
#include "platform/announcer.h"
#include "platform/dialogs.h"
#include "platform/screen_reader.h"
#include "platform/textfile.h"

namespace {
// Goes back to null when the main window takes the dialog with it.
QPointer<TfHighScores> fHighScores;

constexpr Qt::WindowFlags kWindowFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
constexpr int kLeft = 234;
constexpr int kTop = 143;
constexpr int kClientWidth = 502;
constexpr int kClientHeight = 355;
constexpr int kFontPixels = 17;

QString Caption() {
    return QCoreApplication::translate("TfHighScores", "Keldro highscores");
}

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

namespace {
QPointer<QWidget> gOwner;
}  // namespace

void SetHighScoresOwner(QWidget* owner) {
    gOwner = owner;
}

TfHighScores& HighScores() {
    if (fHighScores.isNull()) {
        // Made on first use: a dialog few players open is not built, laid out and held
        // through every start-up.
        fHighScores = new TfHighScores(gOwner);
    }
    return *fHighScores;
}

TfHighScores::TfHighScores(QWidget* parent) : QDialog(parent, kWindowFlags) {
    setupUi(this);
    Rows = new HighScoreRows(this);
    sgHighScores->setModel(Rows);
    sgHighScores->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    sgHighScores->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ClearGrid();

    // Without an explicit position QDialog centres itself over the main window when shown.
    setGeometry(kLeft, kTop, kClientWidth, kClientHeight);

    ConnectGuarded(btDelete, &QPushButton::clicked, this, &TfHighScores::btDeleteClick);
    ConnectGuarded(btReset, &QPushButton::clicked, this, &TfHighScores::btResetClick);
    ConnectGuarded(btClose, &QPushButton::clicked, this, &TfHighScores::btCloseClick);
    ConnectGuarded(btCancel, &QPushButton::clicked, this, &TfHighScores::btCancelClick);
    ApplyLook();
}

void TfHighScores::ApplyLook() {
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
            const int row = std::max(sgHighScores->currentIndex().row(), 0);
            sgHighScores->setFocus(Qt::ShortcutFocusReason);
            sgHighScores->setCurrentIndex({});
            sgHighScores->setCurrentIndex(Rows->index(row, 0));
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
        rows[std::size_t(row)].name = ToBytes(FromBytes(GridRow(row).name));
    }
    const std::vector<hs::Row> shown = rows;
    switch (hs::DeletePlayer(rows, ToBytes(name))) {
        case hs::DeleteOutcome::NoName:
            return;
        case hs::DeleteOutcome::DefaultPlayer:
            MessageDlg(Caption(),
                       tr("You cannot delete the default user \"%1\"!")
                           .arg(QString::fromUtf8(hs::kDefaultPlayer)),
                       MsgKind::Error, mbOK, mbOK);
            return;
        case hs::DeleteOutcome::NotFound:
            MessageDlg(Caption(), tr("Invalid user name \"%1\"!").arg(name), MsgKind::Error, mbOK,
                       mbOK);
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
    Say(tr("%1 deleted").arg(name));
}

void TfHighScores::btResetClick(QObject*) {
    std::vector<hs::Row> rows(static_cast<std::size_t>(DataRows()));
    hs::ResetTable(rows);
    ClearGrid(DataRows(), std::move(rows));
    Changed = true;
    Say(tr("table reset"));
}

void TfHighScores::Say(const QString& text) {
    if (!ScreenReaderRuns()) {
        return;
    }
    if (Announcer == nullptr) {
        Announcer = new TAnnouncer(this);
    }
    Announcer->announce(text);
}

void TfHighScores::btCloseClick(QObject*) {
    close();
}

void TfHighScores::btCancelClick(QObject*) {
    Changed = false;
    close();
}

int TfHighScores::DataRows() const {
    return Rows->rowCount();
}

const hs::Row& TfHighScores::GridRow(int row) const {
    return Rows->Rows()[std::size_t(row)];
}

const std::vector<hs::Row>& TfHighScores::GridRows() const {
    return Rows->Rows();
}

void TfHighScores::SetGridRow(int row, const hs::Row& value) {
    Rows->SetRow(row, value);
}

void TfHighScores::ClearGrid(int rows, std::vector<hs::Row> filled) {
    filled.resize(std::size_t(std::max(rows, hs::kMaxPlayers)));
    Rows->SetRows(std::move(filled));
}

int HighScoreRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int HighScoreRows::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

namespace {

// The most characters a cell shows. Far more than its width holds, which the grid elides; a
// hand-made name of half a million combining accents would take seconds to lay out at each
// paint. Only the showing is cut: the row keeps its bytes, and the file its name.
constexpr int kShownCharacters = 256;

QString Shown(const std::string& bytes) {
    // No character takes more than four bytes: the cut text comes from that many at most.
    constexpr std::size_t kBytes = 4 * kShownCharacters + 4;
    if (bytes.size() <= kBytes) {
        const QString text = FromBytes(bytes);
        if (text.size() <= kShownCharacters) {
            return text;
        }
    }
    // Cut before a character's continuation bytes, or a UTF-8 name would read as not UTF-8.
    std::size_t end = std::min(bytes.size(), kBytes);
    while (end < bytes.size() && end > kBytes - 3 &&
           (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) {
        --end;
    }
    QString text = FromBytes(bytes.substr(0, end));
    int cut = kShownCharacters;
    if (text.at(cut - 1).isHighSurrogate()) {
        --cut;
    }
    text.truncate(cut);
    return text + QChar(0x2026);
}

}  // namespace

QVariant HighScoreRows::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    const hs::Row& row = rows_[std::size_t(index.row())];
    return Shown(index.column() == 0 ? row.name : row.score);
}

QVariant HighScoreRows::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        return section == 0 ? QCoreApplication::translate("TfHighScores", "Name")
                            : QCoreApplication::translate("TfHighScores", "Highscore");
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags HighScoreRows::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void HighScoreRows::SetRow(int row, const hs::Row& value) {
    rows_[std::size_t(row)] = value;
    emit dataChanged(index(row, 0), index(row, 1));
}

// Rows beyond the old count are inserted and rows past the new count removed, as a grid's row
// count changes; the rows both hold are told as changed, so the grid keeps its current cell.
void HighScoreRows::SetRows(std::vector<hs::Row> rows) {
    const int before = rowCount();
    const int after = int(rows.size());
    if (after > before) {
        beginInsertRows({}, before, after - 1);
        rows_ = std::move(rows);
        endInsertRows();
    } else if (after < before) {
        beginRemoveRows({}, after, before - 1);
        rows_ = std::move(rows);
        endRemoveRows();
    } else {
        rows_ = std::move(rows);
    }
    const int kept = std::min(before, after);
    if (kept > 0) {
        emit dataChanged(index(0, 0), index(kept - 1, 1));
    }
}

void LoadHighscoreGrid() {
    TfHighScores& f = HighScores();
    f.ClearGrid();
    std::vector<std::string> lines = rtl::ReadTextLines(hs::kFileName);
    std::vector<hs::Row> rows = hs::LoadTable(lines);
    const int count = int(rows.size());
    f.ClearGrid(count, std::move(rows));
    f.LoadedLines = std::move(lines);
}

StoredTable StoreHighscoreGrid(const std::string& currentPlayer) {
    const TfHighScores& f = HighScores();
    const hs::StoreResult result =
        hs::StoreTableFile(hs::kFileName, hs::kTmpName, f.GridRows(), f.LoadedLines, currentPlayer);
    return {result.highscore,
            {QCoreApplication::translate("TfHighScores", "Highscores"),
             QCoreApplication::translate("TfHighScores", "Highscore table has been changed!"),
             MsgKind::Information, mbOK, mbOK}};
}
