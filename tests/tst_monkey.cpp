// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// A monkey at the main window: a long seeded run of random presses, clicks, menu items, names
// committed or only typed, ticks, games run to their end by the clock, dialog visits, exits and
// fresh starts, every message box answered at random. After every event the board must be
// consistent and hi.txt must be a table as the game writes it.
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <map>
#include <random>

#include "highscores/highscores_dialog.h"
#include "highscores/store.h"
#include "mainwindow/app.h"
#include "platform/random.h"
#include "platform/rtl.h"
#include "support/game.h"
#include "support/table_problem.h"
#include "support/typing.h"

namespace {

const QByteArray kStartTable = "last,Ann\r\nAnn,30\r\nBob,12\r\nCid,7\r\n";

// Names for the player's box: storable ones, the empty one, and ones the table cannot hold.
const QStringList kNames = {"Ann",  "Bob",   "Cid",        "Eve",  QString::fromUtf8("Zo\xc3\xab"),
                            "",     "Blib",  "a,b",        "last", " Ann",
                            "Ann ", "\tTab", "two\nlines", "P1",   "P2",
                            "P3",   "P4",    "P5",         "P6",   "P7",
                            "P8",   "P9",    "P10",        "P11",  "P12",
                            "P13",  "P14",   "P15",        "P16",  "P17",
                            "P18",  "P19",   "P20",        "P21",  "P22",
                            "P23",  "P24",   "P25"};

// Pieces of text typed into the player's box and not committed: names, and what the table
// cannot hold.
const QStringList kTyped = {",",
                            ",99",
                            "last",
                            " ",
                            "\t",
                            "\n",
                            "\r\n",
                            "Ann",
                            "Cid",
                            "99",
                            "P3",
                            "-",
                            "a b",
                            "lastly",
                            QString::fromUtf8("\xc3\xb6"),
                            QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac")};

// Names typed into the dialog's box to delete.
const QStringList kDeleteNames = {"Ann", "Bob",  "Cid", "Eve", "",      "Blib",
                                  "ann", "Bob ", "P3",  "P20", "nobody"};

const Qt::MouseButton kButtons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton,
                                    Qt::BackButton, Qt::ForwardButton};
const Qt::KeyboardModifiers kModifiers[] = {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier,
                                            Qt::AltModifier};

// A line of the file as text, its control characters visible.
QString Visible(const QByteArray& bytes) {
    QString text;
    for (char ch : bytes) {
        const auto byte = static_cast<unsigned char>(ch);
        text += byte == '\r'   ? QStringLiteral("\\r")
                : byte == '\n' ? QStringLiteral("\\n")
                : byte < 32    ? QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'))
                               : QString(QLatin1Char(ch));
    }
    return text;
}

bool IsErrorReport(const MessageRequest& box) {
    return (box.buttons & mbAbort) != 0 && box.caption == ApplicationTitle();
}

// What hi.txt must look like whatever was played: a table as the game writes it, with at most
// 25 players.
QString TableProblem(const QByteArray& bytes) {
    if (const std::optional<std::string> problem = hs::TableProblem(bytes.toStdString())) {
        return QStringLiteral("hi.txt is not well formed: %1: %2")
            .arg(QString::fromStdString(*problem), Visible(bytes));
    }
    const int players = int(bytes.count("\r\n")) - 1;  // every line but the last player's
    if (players > hs::kMaxPlayers) {
        return QStringLiteral("hi.txt holds %1 players").arg(players);
    }
    return {};
}

// The dialog stores its table best first, a player saved while it was open included.
QString OrderProblem(const QByteArray& bytes) {
    std::int32_t previous = 0;
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].chopped(lines[i].isEmpty() ? 0 : 1);
        if (line.isEmpty()) {
            continue;
        }
        std::int32_t score = 0;
        rtl::TryStrToInt(line.mid(line.indexOf(',') + 1).toStdString(), score);
        if (i > 1 && score > previous) {
            return QStringLiteral("the stored table is not best first: %1").arg(Visible(bytes));
        }
        previous = score;
    }
    return {};
}

class Monkey {
public:
    Monkey(GameFixture& game, unsigned seed) : game_(game), w_(&game.w()), random_(seed) {
        SetMessageSeam([this](const MessageRequest& box) { return answer(box); });
        Randomize(seed);  // the game's own draws, so that a run can be repeated
        QApplication::setQuitOnLastWindowClosed(false);
    }
    ~Monkey() { SetMessageSeam({}); }

    // Runs `events` events; stops at the first broken rule and says what led to it.
    QString run(int events) {
        const std::vector<std::pair<int, std::function<void()>>> kinds = {
            {300, [this] { pressArrow(); }}, {40, [this] { arrowDown(); }},
            {40, [this] { arrowKey(); }},    {300, [this] { ticks(); }},
            {80, [this] { clickStart(); }},  {4, [this] { act("New", Form(*w_).mGameNew); }},
            {20, [this] { interval(); }},    {5, [this] { act("About", Form(*w_).mHelpAbout); }},
            {20, [this] { highscores(); }},  {8, [this] { editName(); }},
            {15, [this] { typeName(); }},    {5, [this] { playToTheEnd(); }},
            {5, [this] { exitGame(); }},
        };
        std::vector<int> weights;
        for (const auto& kind : kinds) {
            weights.push_back(kind.first);
        }
        std::discrete_distribution<int> pick(weights.begin(), weights.end());
        for (event_ = 1; event_ <= events; ++event_) {
            stored_ = false;
            kinds[pick(random_)].second();
            const QString problem = check();
            if (!problem.isEmpty()) {
                return QStringLiteral("after event %1: %2\nlast events: %3")
                    .arg(event_)
                    .arg(problem, recent_.join(QStringLiteral(", ")));
            }
        }
        return {};
    }

    QString summary() const {
        QStringList parts;
        for (const auto& [what, n] : counts_) {
            parts << QStringLiteral("%1 %2").arg(what).arg(n);
        }
        return parts.join(QStringLiteral(", "));
    }
    const QStringList& reports() const { return reports_; }

private:
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    bool chance(int percent) { return below(100) < percent; }

    // Counts events by kind; keeps the last few with their details for a failure's story.
    void note(const QString& kind, const QString& detail = QString()) {
        ++counts_[kind];
        const QString what = detail.isEmpty() ? kind : kind + QLatin1Char(' ') + detail;
        recent_.append(what);
        if (recent_.size() > 12) {
            recent_.removeFirst();
        }
    }

    MsgButton answer(const MessageRequest& box) {
        note(QStringLiteral("box \"%1\"").arg(box.caption));
        stored_ = stored_ || box.text == QLatin1String("Highscore table has been changed!");
        if (IsErrorReport(box)) {
            reports_.append(QStringLiteral("event %1: %2").arg(event_).arg(box.text));
            return chance(20) ? mbAbort : mbOK;  // Abort runs the fixture's abort action
        }
        if ((box.buttons & mbYes) != 0) {
            const MsgButton answers[] = {mbYes, mbNo, mbNone};  // mbNone: Escape
            return answers[below(3)];
        }
        return mbOK;
    }

    TShape* arrow(int c) const {
        TShape* arrows[] = {Parts(*w_).Arrows[0], Parts(*w_).Arrows[1], Parts(*w_).Arrows[2], Parts(*w_).Arrows[3]};
        return arrows[c];
    }

    void pressArrow() {
        const int c = below(kColumns);
        const Qt::MouseButton button = kButtons[below(5)];
        const Qt::KeyboardModifiers modifiers = kModifiers[below(4)];
        const QPoint at(below(40), below(40));
        if (chance(10)) {
            note(QStringLiteral("double-click arrow"), QString::number(c + 1));
            QTest::mouseDClick(arrow(c), button, modifiers, at);
        } else {
            note(QStringLiteral("press arrow"), QString::number(c + 1));
            QTest::mousePress(arrow(c), button, modifiers, at);
            QTest::mouseRelease(arrow(c), button, modifiers, at);
        }
    }

    void arrowDown() {
        const int c = below(kColumns);
        note(QStringLiteral("ArrowDown"), QString::number(c));
        Guarded([&] { w_->ArrowDown(c); });
    }

    void arrowKey() {
        const int c = below(kColumns);
        note(QStringLiteral("key"), QString::number(c + 1));
        QTest::keyClick(w_, Qt::Key(Qt::Key_1 + c));
    }

    // The clock's ticks, as the timer would deliver them while it runs; with the clock off the
    // player clicks Start instead, unless a modal dialog is in the way.
    void ticks(bool mayStart = true) {
        if (!Parts(*w_).tiKeldro->isActive()) {
            if (mayStart) {
                clickStart();
            }
            return;
        }
        const int n = 1 + below(15);
        note(QStringLiteral("ticks"), QString::number(n));
        for (int i = 0; i < n && Parts(*w_).tiKeldro->isActive(); ++i) {
            Guarded([this] { w_->tiKeldroTimer(Parts(*w_).tiKeldro); });
        }
    }

    void clickStart() {
        note(QStringLiteral("click"), Form(*w_).btStart->text());
        QTest::mouseClick(Form(*w_).btStart, Qt::LeftButton);
    }

    void act(const char* what, QAction* item) {
        note(QString::fromLatin1(what));
        item->trigger();
    }

    void interval() {
        QAction* items[] = {Form(*w_).mSettingsTime1, Form(*w_).mSettingsTime2, Form(*w_).mSettingsTime4};
        QAction* item = items[below(3)];
        note(item->text());
        item->trigger();
    }

    void editName() {
        const QString name = kNames[below(int(kNames.size()))];
        note(QStringLiteral("name"), QStringLiteral("\"%1\"").arg(name));
        Form(*w_).edName->setText(name);
        Form(*w_).edName->doneEditing();
    }

    // Typing into the box, as the player would, without Enter or a change of focus.
    void typeName() {
        if (chance(30)) {
            QTest::mouseClick(Form(*w_).edName, Qt::LeftButton);
        }
        if (chance(40)) {
            Form(*w_).edName->selectAll();
        } else {
            Form(*w_).edName->end(false);
        }
        QString text;
        for (int i = 1 + below(3); i > 0; --i) {
            text += kTyped[below(int(kTyped.size()))];
        }
        note(QStringLiteral("type"), QStringLiteral("\"%1\"").arg(Visible(text.toUtf8())));
        TypeText(Form(*w_).edName, text);
    }

    // The clock runs the game to its end, whatever the name box holds by then.
    void playToTheEnd() {
        if (!Form(*w_).btStart->isEnabled()) {
            act("New", Form(*w_).mGameNew);
        }
        if (!Parts(*w_).tiKeldro->isActive()) {
            clickStart();
        }
        tickToTheEnd();
    }

    void tickToTheEnd() {
        if (!Parts(*w_).tiKeldro->isActive()) {
            return;
        }
        note(QStringLiteral("ticks to the end"));
        for (int i = 0; i < 3000 && Parts(*w_).tiKeldro->isActive(); ++i) {
            Guarded([this] { w_->tiKeldroTimer(Parts(*w_).tiKeldro); });
        }
    }

    void exitGame() {
        note(QStringLiteral("Exit"));
        Form(*w_).mGameExit->trigger();
        if (w_->isVisible()) {
            return;
        }
        if (chance(50)) {
            w_->show();  // the same program, as if started again with its state
            return;
        }
        // The program starts again and reads what it wrote.
        note(QStringLiteral("start"));
        DestroyWindows();
        CreateWindows();
        w_ = fKeldro;
        Randomize(random_());  // start-up seeds from the clock; the run must repeat
        w_->show();
    }

    // Settings > Highscores: the dialog is worked while it is shown, as the player would.
    void highscores() {
        note(QStringLiteral("Highscores"));
        // The real clock stays armed but silent; its ticks come from workDialog, so a run repeats.
        const QSignalBlocker silent(Parts(*w_).tiKeldro);
        int rounds = 0;
        QTimer driver;
        driver.setSingleShot(true);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            if (!HighScores().isVisible()) {
                return;
            }
            workDialog(++rounds, driver);
        });
        driver.start(0);
        Form(*w_).mSettingsHi->trigger();
    }

    void workDialog(int round, QTimer& driver) {
        TfHighScores& d = HighScores();
        auto* name = d.findChild<QLineEdit*>(QStringLiteral("edName"));
        auto* remove = d.findChild<QPushButton*>(QStringLiteral("btDelete"));
        auto* reset = d.findChild<QPushButton*>(QStringLiteral("btReset"));
        auto* close = d.findChild<QPushButton*>(QStringLiteral("btClose"));
        auto* cancel = d.findChild<QPushButton*>(QStringLiteral("btCancel"));
        for (int i = below(4); i > 0; --i) {
            switch (below(5)) {
                case 0:
                    if (name != nullptr) {
                        name->setText(kDeleteNames[below(int(kDeleteNames.size()))]);
                        note(QStringLiteral("dialog name"),
                             QStringLiteral("\"%1\"").arg(name->text()));
                    }
                    break;
                case 1:
                    if (remove != nullptr) {
                        note(QStringLiteral("dialog Delete"));
                        QTest::mouseClick(remove, Qt::LeftButton);
                    }
                    break;
                case 2:
                    if (reset != nullptr && chance(30)) {
                        note(QStringLiteral("dialog Reset"));
                        QTest::mouseClick(reset, Qt::LeftButton);
                    }
                    break;
                case 3:
                    // The game runs on behind the dialog and may end, and save, meanwhile.
                    ticks(false);
                    break;
                case 4:
                    if (chance(30)) {
                        tickToTheEnd();
                    }
                    break;
            }
        }
        if (round > 3) {
            note(QStringLiteral("dialog closed by force"));
            d.close();
            if (d.isVisible()) {
                d.done(QDialog::Rejected);
            }
            return;
        }
        switch (below(5)) {
            case 0:
            case 1:
                if (close != nullptr) {
                    note(QStringLiteral("dialog Close"));
                    QTest::mouseClick(close, Qt::LeftButton);
                }
                break;
            case 2:
                if (cancel != nullptr) {
                    note(QStringLiteral("dialog Cancel"));
                    QTest::mouseClick(cancel, Qt::LeftButton);
                }
                break;
            case 3:
                note(QStringLiteral("dialog close box"));
                d.close();
                break;
            case 4:
                note(QStringLiteral("dialog Escape"));  // closes nothing: no cancel button
                QTest::keyClick(&d, Qt::Key_Escape);
                break;
        }
        if (d.isVisible()) {
            driver.start(0);
        }
    }

    // The board's rules between two drops, and the game's state as button and clock show it.
    QString check() const {
        int available = 0;
        for (int c = 0; c < kColumns; ++c) {
            const TColumnState& column = w_->Game().Columns()[c];
            const TColor bar = Parts(*w_).BustBars[c]->brushColor();
            available += column.Available ? 1 : 0;
            if (column.Available) {
                if (column.Count < 0 || column.Count > 4 || column.Total < 0 || column.Total > 19) {
                    return QStringLiteral("open column %1 holds %2 blibs totalling %3")
                        .arg(c)
                        .arg(column.Count)
                        .arg(column.Total);
                }
                if (bar != clLime && bar != clYellow && bar != clOrange) {
                    return QStringLiteral("open column %1 has a bar of colour %2")
                        .arg(c)
                        .arg(bar, 6, 16);
                }
            } else if (bar != clRed) {
                return QStringLiteral("closed column %1 has a bar of colour %2")
                    .arg(c)
                    .arg(bar, 6, 16);
            }
            const int shown = column.Available ? column.Count : 0;
            for (int k = 1; k <= kSlotsPerColumn; ++k) {
                const int slot = kSlotsPerColumn * c + k;
                const bool expected = k <= shown;
                if (Parts(*w_).Blibs[slot]->isHidden() == expected ||
                    Parts(*w_).BlibLabels[slot]->isHidden() == expected) {
                    return QStringLiteral("column %1 (%2 blibs, %3) shows slot %4: %5, label: %6")
                        .arg(c)
                        .arg(column.Count)
                        .arg(column.Available ? "open" : "closed")
                        .arg(k)
                        .arg(!Parts(*w_).Blibs[slot]->isHidden())
                        .arg(!Parts(*w_).BlibLabels[slot]->isHidden());
                }
            }
        }
        if (w_->Game().ColumnsLeft() != available) {
            return QStringLiteral("ColumnsLeft is %1 with %2 open columns")
                .arg(w_->Game().ColumnsLeft())
                .arg(available);
        }
        const bool running = Parts(*w_).tiKeldro->isActive();
        if (available == 0 && running) {
            return QStringLiteral("the clock runs with no column open");
        }
        if (!Form(*w_).btStart->isEnabled() && available != 0) {
            return QStringLiteral("Start is disabled while %1 columns are open").arg(available);
        }
        const QString caption = Form(*w_).btStart->text();
        const bool enabled = Form(*w_).btStart->isEnabled();
        const bool known = (caption == "Start" && enabled && !running) ||
                           (caption == "Pause" && enabled && running) ||
                           (caption == "Resume" && enabled && !running) ||
                           (caption == "Start" && !enabled && !running);
        if (!known) {
            return QStringLiteral("the game is in no known state: \"%1\", %2, clock %3")
                .arg(caption, enabled ? "enabled" : "disabled", running ? "on" : "off");
        }
        std::int32_t score = 0;
        if (!rtl::TryStrToInt(Form(*w_).edScore->text().toStdString(), score) || score < 0) {
            return QStringLiteral("the score reads \"%1\"").arg(Form(*w_).edScore->text());
        }
        const QByteArray table = game_.table();
        if (const QString problem = TableProblem(table); !problem.isEmpty()) {
            return problem;
        }
        return stored_ ? OrderProblem(table) : QString();
    }

    GameFixture& game_;
    TfKeldro* w_;  // changes when the program starts again
    std::mt19937 random_;
    int event_ = 0;
    bool stored_ = false;  // this event stored the dialog's table
    QStringList recent_;
    QStringList reports_;
    std::map<QString, int> counts_;
};

}  // namespace

class MonkeyTest : public QObject {
    Q_OBJECT

private slots:
    void randomPlayKeepsBoardConsistent_data();
    void randomPlayKeepsBoardConsistent();
};

void MonkeyTest::randomPlayKeepsBoardConsistent_data() {
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<int>("events");
    QTest::newRow("seed 20240611") << 20240611u << 20000;
    QTest::newRow("seed 7") << 7u << 20000;
    QTest::newRow("seed 4242") << 4242u << 20000;
}

void MonkeyTest::randomPlayKeepsBoardConsistent() {
    QFETCH(unsigned, seed);
    QFETCH(int, events);
    GameFixture game(kStartTable);
    game.w().show();
    {
        Monkey monkey(game, seed);
        const QString problem = monkey.run(events);
        qInfo().noquote() << "events:" << monkey.summary();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // Nothing the player can do here fails: every report is a fault.
        QVERIFY2(monkey.reports().isEmpty(), qPrintable(monkey.reports().join('\n')));
    }
}

QTEST_MAIN(MonkeyTest)
#include "tst_monkey.moc"
