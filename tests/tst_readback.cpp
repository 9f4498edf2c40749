// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// Every table the game writes reads back as itself: whatever the name box holds when a score is
// saved (typed and not committed, read at start-up, not UTF-8), on every path that writes
// hi.txt, the file stays well formed, names the player it saved, and the next start reads it
// without a complaint.
#include <QtTest>
#include <exception>
#include <functional>
#include <optional>

#include "highscores/highscores_dialog.h"
#include "highscores/store.h"
#include "platform/random.h"
#include "support/game.h"
#include "support/table_problem.h"
#include "support/typing.h"
#include "support/windows.h"

namespace {

// How the score reaches hi.txt.
enum class SaveBy {
    Clock,     // the game ends by the clock
    ExitYes,   // Game > Exit, answered Yes
    InDialog,  // the game ends by the clock behind the dialog, where Bob is deleted; Close
};

const QString kComma = "it contains a comma, which separates a name from its score";
const QString kLineBreak = "it contains a line break, which would split its line in two";
const QString kLast = "\"last\" is the word that marks the last player";
const QString kBlank = "it begins or ends with a blank or a control character";

// A point in column 0, which empties again.
void ScorePoint(const GameFixture& game) {
    for (int v : {9, 9, 2}) {
        game.drop(v, 0);
    }
}

// The board one clock drop away from its end: columns 0 to 2 closed, column 3 with two strikes
// and four blibs that no fifth can bring to 20.
void LeaveOneDropToTheEnd(const GameFixture& game) {
    for (int c = 0; c < kColumns; ++c) {
        for (int strike = 0; strike < (c < 3 ? 3 : 2); ++strike) {
            for (int v : {9, 9, 9}) {
                game.drop(v, c);
            }
        }
    }
    for (int i = 0; i < 4; ++i) {
        game.drop(1, 3);
    }
}

void TickToTheEnd(const GameFixture& game) {
    for (int i = 0; i < 100 && Parts(game.w()).tiKeldro->isActive(); ++i) {
        game.tick();
    }
    QVERIFY(!Parts(game.w()).tiKeldro->isActive());
    QCOMPARE(game.w().Game().ColumnsLeft(), 0);
}

}  // namespace

Q_DECLARE_METATYPE(SaveBy)

class ReadBackTest : public QObject {
    Q_OBJECT

private slots:
    void everySaveReadsBack_data();
    void everySaveReadsBack();
};

void ReadBackTest::everySaveReadsBack_data() {
    QTest::addColumn<QByteArray>("table");   // hi.txt at start
    QTest::addColumn<QString>("committed");  // typed and committed with Enter first (null: none)
    QTest::addColumn<int>("points");         // scored before the name is typed
    QTest::addColumn<bool>("replace");       // the typed text replaces the box's, or follows it
    QTest::addColumn<QString>("typed");      // typed into the box and not committed
    QTest::addColumn<SaveBy>("save");
    QTest::addColumn<QByteArray>("after");  // hi.txt after the save
    QTest::addColumn<QString>("shown");     // the name box after the save, and at next start
    QTest::addColumn<QString>("best");      // the best-score box after the save
    QTest::addColumn<QString>("warning");   // why the name was refused, or empty

    const QString none;
    // J\xF6rg as the box shows it: Windows reads it in its ANSI code page, as Notepad wrote it.
#ifdef Q_OS_WIN
    const QString jorg = QString::fromUtf8("J\xC3\xB6rg");
    const QByteArray jorgTyped = "J\xC3\xB6rg2";
    const QString jose = QString::fromUtf8("Jos\xC3\xA9");
#else
    const QString jorg = QString::fromUtf8("J\xEF\xBF\xBDrg");
    const QByteArray jorgTyped = "J\xEF\xBF\xBDrg2";
    const QString jose = QString::fromUtf8("Jos\xEF\xBF\xBD");
#endif

    // A name typed and not committed.
    QTest::newRow("comma typed, Exit")
        << QByteArray("last,Cid\r\nCid,0\r\n") << none << 1 << false << ",99" << SaveBy::ExitYes
        << QByteArray("last,Cid\r\nCid,1\r\n") << "Cid"
        << "1" << kComma;
    QTest::newRow("last typed, clock")
        << kAnnTable << none << 0 << true << "last" << SaveBy::Clock << kAnnTable << "Ann"
        << "30" << kLast;
    QTest::newRow("leading blank typed, Exit")
        << QByteArray("last,Ann\r\nAnn,0\r\n") << none << 1 << true << " Ann" << SaveBy::ExitYes
        << QByteArray("last,Ann\r\nAnn,1\r\n") << "Ann"
        << "1" << kBlank;
    QTest::newRow("trailing blank typed, clock")
        << kAnnTable << none << 0 << false << " " << SaveBy::Clock << kAnnTable << "Ann"
        << "30" << kBlank;
    QTest::newRow("tab typed, clock")
        << kAnnTable << none << 0 << true << "\tBob" << SaveBy::Clock << kAnnTable << "Ann"
        << "30" << kBlank;
    QTest::newRow("line break pasted, Exit")
        << QByteArray("last,Ann\r\nAnn,0\r\n") << none << 1 << false << "\nBob" << SaveBy::ExitYes
        << QByteArray("last,Ann\r\nAnn,1\r\n") << "Ann"
        << "1" << kLineBreak;
    QTest::newRow("refused name falls back to the one last committed")
        << QByteArray("last,Ann\r\nAnn,0\r\n") << "Bob" << 1 << false << ",x" << SaveBy::ExitYes
        << QByteArray("last,Bob\r\nAnn,0\r\nBob,1\r\n") << "Bob"
        << "0" << kComma;
    QTest::newRow("storable name typed, Exit saves it as typed")
        << QByteArray("last,Ann\r\nAnn,0\r\n") << none << 1 << true << "Cid" << SaveBy::ExitYes
        << QByteArray("last,Cid\r\nAnn,0\r\nCid,1\r\n") << "Cid"
        << "0" << none;
    QTest::newRow("non-ASCII name typed, clock saves it as typed")
        << kAnnTable << none << 0 << true << QString::fromUtf8("Zo\xC3\xAB \xE6\x97\xA5")
        << SaveBy::Clock
        << QByteArray("last,Zo\xC3\xAB \xE6\x97\xA5\r\nAnn,30\r\nZo\xC3\xAB \xE6\x97\xA5,0\r\n")
        << QString::fromUtf8("Zo\xC3\xAB \xE6\x97\xA5") << "30" << none;
    QTest::newRow("comma typed before the dialog opens")
        << QByteArray("last,Ann\r\nAnn,3\r\nBob,2\r\n") << none << 4 << false << ",x"
        << SaveBy::InDialog << QByteArray("last,Ann\r\nAnn,4\r\n") << "Ann"
        << "4" << kComma;

    // A name read at start-up that the file cannot hold: shown, never written.
    QTest::newRow("comma in the last player, clock")
        << QByteArray("last,Zed,99\r\nZed,5\r\n") << none << 0 << false << "" << SaveBy::Clock
        << QByteArray("last,Blib\r\nZed,5\r\nBlib,0\r\n") << "Blib"
        << "0" << kComma;
    QTest::newRow("blank before the last player, Exit")
        << QByteArray("last, Ann\r\nAnn,0\r\n") << none << 1 << false << "" << SaveBy::ExitYes
        << QByteArray("last,Blib\r\nAnn,0\r\nBlib,1\r\n") << "Blib"
        << "0" << kBlank;
    QTest::newRow("comma in the last player, storable name typed")
        << QByteArray("last,Zed,99\r\n") << none << 0 << true << "Zed" << SaveBy::Clock
        << QByteArray("last,Zed\r\nZed,0\r\n") << "Zed"
        << "0" << none;

    // A name that is not UTF-8 keeps its bytes while the player does not edit it.
    QTest::newRow("Latin-1 name, clock")
        << QByteArray("last,J\xF6rg\r\nJ\xF6rg,30\r\n") << none << 0 << false << "" << SaveBy::Clock
        << QByteArray("last,J\xF6rg\r\nJ\xF6rg,30\r\n") << jorg << "30" << none;
    QTest::newRow("Latin-1 name committed unchanged, Exit")
        << QByteArray("last,J\xF6rg\r\nJ\xF6rg,1\r\nAnn,9\r\n") << jorg << 2 << false << ""
        << SaveBy::ExitYes << QByteArray("last,J\xF6rg\r\nJ\xF6rg,2\r\nAnn,9\r\n") << jorg << "2"
        << none;
    QTest::newRow("Latin-1 name edited becomes the typed name")
        << QByteArray("last,J\xF6rg\r\nJ\xF6rg,30\r\n") << none << 0 << false << "2"
        << SaveBy::Clock
        << "last," + jorgTyped + "\r\nJ\xF6rg,30\r\n" + jorgTyped + ",0\r\n" << jorg + "2"
        << "30" << none;
    QTest::newRow("Latin-1 name ending in an 8-bit letter, clock")
        << QByteArray("last,Jos\xE9\r\nJos\xE9,30\r\n") << none << 0 << false << ""
        << SaveBy::Clock << QByteArray("last,Jos\xE9\r\nJos\xE9,30\r\n") << jose << "30" << none;
    QTest::newRow("Latin-1 name ending in an 8-bit letter, dialog")
        << QByteArray("last,Jos\xE9\r\nJos\xE9,30\r\nBob,12\r\n") << none << 0 << false << ""
        << SaveBy::InDialog << QByteArray("last,Jos\xE9\r\nJos\xE9,30\r\n") << jose << "30"
        << none;
    QTest::newRow("Latin-1 name, dialog")
        << QByteArray("last,J\xF6rg\r\nJ\xF6rg,30\r\nBob,12\r\n") << none << 0 << false << ""
        << SaveBy::InDialog << QByteArray("last,J\xF6rg\r\nJ\xF6rg,30\r\n") << jorg << "30" << none;

    // A player saved while the dialog is open goes where its score belongs.
    QTest::newRow("new player saved behind the dialog")
        << QByteArray("last,Ann\r\nAnn,3\r\nBob,2\r\nCid,1\r\n") << "Dan" << 4 << false << ""
        << SaveBy::InDialog << QByteArray("last,Dan\r\nDan,4\r\nAnn,3\r\nCid,1\r\n") << "Dan"
        << "4" << none;
    QTest::newRow("raised score saved behind the dialog")
        << QByteArray("last,Ann\r\nAnn,3\r\nBob,2\r\nCid,1\r\n") << "Cid" << 4 << false << ""
        << SaveBy::InDialog << QByteArray("last,Cid\r\nCid,4\r\nAnn,3\r\n") << "Cid"
        << "4" << none;
}

void ReadBackTest::everySaveReadsBack() {
    QFETCH(QByteArray, table);
    QFETCH(QString, committed);
    QFETCH(int, points);
    QFETCH(bool, replace);
    QFETCH(QString, typed);
    QFETCH(SaveBy, save);
    QFETCH(QString, warning);
    QFETCH(QString, shown);

    GameFixture game(table);
    TfKeldro& w = game.w();
    QCOMPARE(game.boxes.boxes.size(), 0);
    ShowAndActivate(w);
    Randomize(11);
    game.boxes.answerAll(mbOK);
    if (!committed.isNull()) {
        QTest::mouseClick(Form(w).edName, Qt::LeftButton);
        if (Form(w).edName->text() != committed) {
            Form(w).edName->selectAll();
            TypeText(Form(w).edName, committed);
        }
        QTest::keyClick(Form(w).edName, Qt::Key_Return);
    }
    w.btStartClick(Form(w).btStart);
    for (int i = 0; i < points; ++i) {
        ScorePoint(game);
    }
    if (save != SaveBy::ExitYes) {
        LeaveOneDropToTheEnd(game);
    }

    QTest::mouseClick(Form(w).edName, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), Form(w).edName);
    if (replace) {
        Form(w).edName->selectAll();
    } else {
        QTest::keyClick(Form(w).edName, Qt::Key_End);
    }
    TypeText(Form(w).edName, typed);
    const QString inBox = Form(w).edName->text();
    QVERIFY(inBox.endsWith(typed));
    QCOMPARE(game.boxes.boxes.size(), 0);  // nothing committed it

    QStringList captions;
    switch (save) {
        case SaveBy::Clock:
            TickToTheEnd(game);
            captions << "Game over";
            break;
        case SaveBy::ExitYes:
            game.boxes.queue(mbYes);
            Form(w).mGameExit->trigger();
            QVERIFY(!w.isVisible());
            captions << "Keldro highscores";
            break;
        case SaveBy::InDialog:
            QVERIFY(OpenDialog([&](TfHighScores& d) {
                TickToTheEnd(game);
                d.edName->setText("Bob");
                QTest::mouseClick(d.btDelete, Qt::LeftButton);
                QTest::mouseClick(d.btClose, Qt::LeftButton);
            }));
            captions << "Game over";
            break;
    }
    if (!warning.isEmpty()) {
        captions << "Player name";
    }
    if (save == SaveBy::InDialog) {
        captions << "Highscores";
    }
    const QByteArray written = game.table();
    QTEST(written, "after");
    const std::optional<std::string> problem = hs::TableProblem(written.toStdString());
    QVERIFY2(!problem, problem ? problem->c_str() : "");
    QStringList seen;
    for (const MessageRequest& box : game.boxes.boxes) {
        seen << box.caption;
        if (box.caption == "Player name") {
            QCOMPARE(box.kind, MsgKind::Warning);
            QCOMPARE(box.buttons, int(mbOK));
            QCOMPARE(box.text, QString("The name \"%1\" cannot be kept in the highscore table: %2.")
                                   .arg(inBox, warning));
        }
    }
    QCOMPARE(seen, captions);

    QVERIFY(w.Session().ScoreSaved);
    QCOMPARE(Form(w).edName->text(), shown);
    QTEST(Form(w).edHighscore->text(), "best");
    QVERIFY(!game.dir.exists("hi.tmp"));

    // The next start reads the table without a complaint and shows the player it names.
    game.boxes.boxes.clear();
    DestroyWindows();
    CreateWindows();
    QCOMPARE(game.boxes.boxes.size(), 0);
    QCOMPARE(Form(*fKeldro).edName->text(), shown);
    try {
        LoadHighscoreGrid();
    } catch (const std::exception& error) {
        QFAIL(error.what());
    }
}

QTEST_MAIN(ReadBackTest)
#include "tst_readback.moc"
