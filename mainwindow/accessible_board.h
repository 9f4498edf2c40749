// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// What the board tells a screen reader: the pictures on it said in words, computed from what the
// window shows, so that a player who cannot see it hears what a sighted player sees.
#pragma once

#include <QAccessible>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TfKeldro;
class TShape;

namespace board_text {
// Column c counts from 0; players count columns from 1, as the keys 1 to 4 do.
QString Column(int c, const QStringList& blibs, const QString& total, int strikes);
QString StrikeBar(int c, int strikes);
// `column` is -1 while no column is marked: before the first draw.
QString NextBlib(const QString& number, int column);
QString Marker(int column);
QString Arrow(int c);
QString ArrowDescription(int c);
// The k-th blib from the bottom (k from 1) of column c.
QString Blib(const QString& number);
QString BlibPlace(int c, int k);
}  // namespace board_text

class AccessibleBoard : public QAccessible::ActivationObserver {
public:
    // Gives the window's shapes their roles and texts.
    explicit AccessibleBoard(TfKeldro& w);
    // The shapes outlive the board's texts while the window is taken down.
    ~AccessibleBoard() override;
    AccessibleBoard(const AccessibleBoard&) = delete;
    AccessibleBoard& operator=(const AccessibleBoard&) = delete;

    // Sends the events for every text that changed since the last call; does nothing while no
    // screen reader runs.
    void TellChanges();

    // A screen reader that starts reads the board as it stands; only what changes after that is
    // told.
    void accessibilityActiveChanged(bool active) override;

    // The strikes a bar's colour stands for, 0 to 3.
    static int Strikes(const TShape* bar);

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
    void Prime();
    void Tell(TShape* shape, QAccessible::Role role,
              std::function<QString(QAccessible::Text)> texts);

    TfKeldro& w_;
    std::vector<Told> told_;
};
