// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// Every text of the main window and the high-score dialog is whole inside its box in the fonts at
// hand: the controls keep fixed pixel positions, so a font wider or taller than the one they were
// laid out for cuts texts off (a description whose last lines only the mouse wheel brings into
// view, a caption cut at the button's edge). Run on each system with the fonts it has, and with
// KELDRO_DEFAULT_FONT naming a family that stands in for the default font of another system:
// Noto Sans is at least as tall and as wide as Segoe UI, in which Windows 10 and 11 draw.
#include <QAbstractItemView>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

#include "support/game.h"
#include "support/windows.h"

namespace {

QString Name(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

// What of `w`'s texts does not fit, one line each; empty when everything fits.
QStringList Overflows(const QWidget* w, const QStringList& captions = {}) {
    QStringList problems;
    const QFontMetrics fm(w->font());
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        if (!label->text().isEmpty() && (label->sizeHint().width() > label->width() ||
                                         label->sizeHint().height() > label->height())) {
            problems << QStringLiteral("%1 \"%2\" needs %3x%4, has %5x%6")
                            .arg(Name(w), label->text())
                            .arg(label->sizeHint().width())
                            .arg(label->sizeHint().height())
                            .arg(label->width())
                            .arg(label->height());
        }
    } else if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.rect = edit->rect();
        option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(
                                                  QStyle::PM_DefaultFrameWidth, &option, edit)
                                            : 0;
        QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
        room = room.marginsRemoved(edit->textMargins());
        // QLineEdit keeps two pixels free on either side of its text.
        const int width = room.width() - 4;
        for (const QString& text : QStringList{edit->text()} + captions) {
            if (fm.horizontalAdvance(text) > width || fm.height() > room.height()) {
                problems << QStringLiteral("%1 \"%2\" needs %3x%4, has %5x%6")
                                .arg(Name(w), text)
                                .arg(fm.horizontalAdvance(text))
                                .arg(fm.height())
                                .arg(width)
                                .arg(room.height());
            }
        }
    } else if (const auto* button = qobject_cast<const QPushButton*>(w)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.rect = button->rect();
        const QRect room =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        for (const QString& text : QStringList{button->text()} + captions) {
            const QSize need = fm.size(Qt::TextShowMnemonic, text);
            if (need.width() > room.width() || need.height() > room.height()) {
                problems << QStringLiteral("%1 \"%2\" needs %3x%4, has %5x%6")
                                .arg(Name(w), text)
                                .arg(need.width())
                                .arg(need.height())
                                .arg(room.width())
                                .arg(room.height());
            }
        }
    } else if (const auto* memo = qobject_cast<const QPlainTextEdit*>(w)) {
        // The scroll range counts the lines beyond what the box shows.
        if (memo->verticalScrollBar()->maximum() > 0) {
            problems << QStringLiteral(
                            "%1 shows its text only in part: %2 lines more "
                            "(%3 lines of %4 pixels in a page %5 high)")
                            .arg(Name(w))
                            .arg(memo->verticalScrollBar()->maximum())
                            .arg(memo->document()->lineCount())
                            .arg(fm.lineSpacing())
                            .arg(memo->viewport()->height());
        }
        // Across, each line against the page's width: the memo's own range across always counts
        // a few pixels more than its widest line, even when every line is whole.
        const qreal width = memo->viewport()->width() - 2 * memo->document()->documentMargin();
        for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next()) {
            const QTextLayout* layout = block.layout();
            for (int i = 0; layout && i < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                if (line.naturalTextWidth() > width) {
                    problems << QStringLiteral("%1 line \"%2\" needs %3 pixels across, has %4")
                                    .arg(Name(w),
                                         block.text().mid(line.textStart(), line.textLength()))
                                    .arg(line.naturalTextWidth())
                                    .arg(width);
                }
            }
        }
    }
    return problems;
}

QStringList OverflowsIn(const QWidget* window) {
    QStringList problems;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (w->isVisibleTo(window) && !qobject_cast<const QAbstractItemView*>(w->parentWidget())) {
            problems << Overflows(w);
        }
    }
    return problems;
}

}  // namespace

class TextsFitTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void mainWindow_data();
    void mainWindow();
    void everyCaptionOfTheButton_data();
    void everyCaptionOfTheButton();
    void highScoreDialog();
};

void TextsFitTest::initTestCase() {
    const QString family = qEnvironmentVariable("KELDRO_DEFAULT_FONT");
    if (family.isEmpty()) {
        return;
    }
    QVERIFY2(QFontDatabase::hasFamily(family), qPrintable(family + " is not installed"));
    QApplication::setFont(QFont(family));
    // The windows' texts are drawn in it, not in a fallback.
    GameFixture game;
    QCOMPARE(QFontInfo(Form(game.w()).edDescription->font()).family(), family);
    QCOMPARE(QFontInfo(Form(game.w()).btStart->font()).family(), family);
}

// The board is scaled with the window, fonts included: the texts must fit at every scale, down
// to the least window and up to a maximised one.
void TextsFitTest::mainWindow_data() {
    QTest::addColumn<QSize>("board");
    QTest::newRow("layout") << QSize(887, 662);
    QTest::newRow("least") << QSize(665, 497);
    QTest::newRow("small screen") << QSize(694, 518);
    QTest::newRow("150 %") << QSize(1331, 993);
    QTest::newRow("maximised, 1920 x 1080") << QSize(1920, 1005);
}

void TextsFitTest::mainWindow() {
    QFETCH(QSize, board);
    GameFixture game;
    ShowAndActivate(game.w());
    game.w().resize(board.width(), game.w().menuBar()->height() + board.height());
    QCOMPARE(game.w().centralWidget()->size(), board);
    // What the player sees: the memo lays its text out again once the events are handled.
    QTest::qWait(20);
    const QStringList problems = OverflowsIn(&game.w());
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

// The button's caption changes with the game; each one must fit, and so must the widest numbers
// the boxes show in a game (a two-digit total, the time of a 4-second turn).
void TextsFitTest::everyCaptionOfTheButton_data() {
    mainWindow_data();
}

void TextsFitTest::everyCaptionOfTheButton() {
    QFETCH(QSize, board);
    GameFixture game;
    ShowAndActivate(game.w());
    TfKeldro& w = game.w();
    w.resize(board.width(), w.menuBar()->height() + board.height());
    QStringList problems = Overflows(
        Form(w).btStart,
        {TfKeldro::tr(kStartCaption), TfKeldro::tr(kPauseCaption), TfKeldro::tr(kResumeCaption)});
    for (QLineEdit* total : Parts(w).TotalEdits) {
        problems << Overflows(total, {"20", "28"});
    }
    problems << Overflows(Form(w).edTime, {"4" + QLocale().decimalPoint() + "0"});
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void TextsFitTest::highScoreDialog() {
    GameFixture game("last,Ann\r\nAnn,30\r\nBob,12\r\n");
    ShowAndActivate(game.w());
    QStringList problems;
    QVERIFY(OpenDialog([&](TfHighScores& d) {
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        problems = OverflowsIn(&d);
        d.hide();
    }));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TextsFitTest)
#include "tst_texts_fit.moc"
