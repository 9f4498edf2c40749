// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The board at other window sizes: scaled evenly and centred when the window is larger or smaller
// than the layout, every control in its place relative to the board, and a window that opens on
// a small screen made to fit its free area.
#include <QAccessible>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QtTest>

#include "mainwindow/board_scale.h"
#include "support/game.h"

Q_DECLARE_METATYPE(QMargins)

namespace {

constexpr QSize kLayout(887, 662);

// Where the layout's rectangle `r` is drawn at `factor`, with the board's corner at `corner`.
QRect ScaledRect(QRect r, qreal factor, QPoint corner) {
    const QPoint topLeft(qRound(r.left() * factor), qRound(r.top() * factor));
    const QPoint end(qRound((r.left() + r.width()) * factor),
                     qRound((r.top() + r.height()) * factor));
    return QRect(corner + topLeft, corner + end - QPoint(1, 1));
}

// The smallest rectangle holding every pixel of `image` that differs from `background`.
QRect DrawnArea(const QImage& image, QRgb background) {
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] & 0xffffff) != (background & 0xffffff)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

void ResizeBoard(TfKeldro& w, QSize board) {
    w.resize(board.width(), w.menuBar()->height() + board.height());
    QCOMPARE(w.centralWidget()->size(), board);
}

// The game's window shown, its board then given the size `board`.
void ShowWithBoard(TfKeldro& w, QSize board) {
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    ResizeBoard(w, board);
}

}  // namespace

class WindowScaleTest : public QObject {
    Q_OBJECT

private slots:
    void boardFillsAndIsCentred_data();
    void boardFillsAndIsCentred();
    void playScalesWithTheBoard();
    void layoutSizeGivesTheLayoutBack();
    void maximisedFillsTheScreen();
    void fitsTheScreensFreeArea_data();
    void fitsTheScreensFreeArea();
    void wholeDevicePixels_data();
    void wholeDevicePixels();
    void frameInWholeDevicePixels();
};

void WindowScaleTest::boardFillsAndIsCentred_data() {
    QTest::addColumn<QSize>("board");
    QTest::addColumn<qreal>("factor");
    QTest::newRow("twice") << QSize(1774, 1324) << 2.0;
    QTest::newRow("150 %") << QSize(1331, 993) << 1.5;
    QTest::newRow("wide: height decides") << QSize(1600, 993) << 1.5;
    QTest::newRow("tall: width decides") << QSize(1331, 1200) << 1331.0 / 887;
    QTest::newRow("smaller, for a small screen") << QSize(700, 540) << 700.0 / 887;
    QTest::newRow("least") << QSize(665, 497) << 665.0 / 887;
}

// Each control of the layout where the layout puts it, scaled about the board's corner; its font
// and outline scaled with it; and the drawn pixels the same distance from both sides.
void WindowScaleTest::boardFillsAndIsCentred() {
    QFETCH(QSize, board);
    QFETCH(qreal, factor);
    GameFixture game;
    TfKeldro& w = game.w();
    ShowWithBoard(w, board);
    QCOMPARE(Parts(w).Scale->Factor(), factor);

    const QSize scaled(qRound(887 * factor), qRound(662 * factor));
    const QPoint corner((board.width() - scaled.width()) / 2,
                        (board.height() - scaled.height()) / 2);
    QCOMPARE(Parts(w).Scale->BoardRect(), QRect(corner, scaled));
    for (QWidget* control : std::initializer_list<QWidget*>{
             Form(w).edDescription, Form(w).StaticText1, Parts(w).ColumnFrames[0], w.centralWidget()->findChild<TShape*>("Shape2"), Parts(w).ColumnFrames[3], Parts(w).Arrows[2], Form(w).shNextCol,
             Form(w).edName, Form(w).edHighscore, Form(w).edScore, Form(w).shNextBlib, Form(w).edTime, Form(w).btStart, Parts(w).BustBars[1],
             Parts(w).TotalEdits[2]}) {
        QCOMPARE(control->geometry(), ScaledRect(Parts(w).Scale->Designed(control), factor, corner));
    }
    // Labels take the size of their text, which scales with its font.
    for (QLabel* label : {Form(w).Label1, Form(w).Label4, Form(w).Label5, Form(w).laNextBlib}) {
        QCOMPARE(label->pos(), ScaledRect(Parts(w).Scale->Designed(label), factor, corner).topLeft());
        QCOMPARE(label->size(), label->sizeHint());
    }
    QCOMPARE(Form(w).edName->font().pixelSize(), qFloor(17 * factor));
    QCOMPARE(Form(w).StaticText1->font().pixelSize(), qFloor(20 * factor));
    QVERIFY(Form(w).edScore->font().bold() && Form(w).StaticText1->font().bold());
    QCOMPARE(Parts(w).ColumnFrames[0]->penWidth(), std::max(1, qRound(5 * factor)));
    QCOMPARE(Parts(w).Arrows[0]->penWidth(), std::max(1, qRound(1 * factor)));
    // The description's text keeps its distance from the box's edge: 2 pixels as laid out.
    QCOMPARE(Form(w).edDescription->document()->documentMargin(), qreal(qRound(2 * factor)));
    // The menu bar is the window's, not the board's.
    QCOMPARE(w.menuBar()->font().pixelSize(), 17);

    // The drawn board: from the description's left edge (16) to the name box's right edge (872),
    // and from the heading's text down to the Start button's bottom edge (655).
    // Measured in the logical pixels of the layout whatever the screen's density.
    const QImage image = w.centralWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal density = image.devicePixelRatio();
    QCOMPARE(image.size(), board * density);
    const QRect device = DrawnArea(image, image.pixel(0, 0));
    const QRectF drawn(device.left() / density, device.top() / density, device.width() / density,
                       device.height() / density);
    const qreal slack = qCeil(factor) + 1;
    const QString where = QStringLiteral("drawn at %1,%2 to %3,%4")
                              .arg(drawn.left())
                              .arg(drawn.top())
                              .arg(drawn.right())
                              .arg(drawn.bottom());
    QVERIFY2(qAbs(drawn.left() - (corner.x() + 16 * factor)) <= slack, qPrintable(where));
    QVERIFY2(qAbs(drawn.right() - (corner.x() + 872 * factor)) <= slack, qPrintable(where));
    QVERIFY2(qAbs(drawn.bottom() - (corner.y() + 655 * factor)) <= slack, qPrintable(where));
    const qreal leftMargin = drawn.left(), rightMargin = board.width() - drawn.right();
    QVERIFY2(qAbs(leftMargin - rightMargin) <= 2 * factor + 1, qPrintable(where));
    // The column's frame is drawn at its scaled place in black, its inside white.
    const QRect column = Parts(w).ColumnFrames[1]->geometry();
    const auto at = [&](QPoint p) { return QColor(image.pixel((QPointF(p) * density).toPoint())); };
    QCOMPARE(at(QPoint(column.left(), column.center().y())), QColor(Qt::black));
    QCOMPARE(at(column.center()), QColor(Qt::white));

    // What a screen reader is told of a control's place is where it is drawn.
    QAccessibleInterface* start = QAccessible::queryAccessibleInterface(Form(w).btStart);
    QVERIFY(start);
    QCOMPARE(start->rect(), QRect(Form(w).btStart->mapToGlobal(QPoint(0, 0)), Form(w).btStart->size()));
    QAccessibleInterface* arrow = QAccessible::queryAccessibleInterface(Parts(w).Arrows[1]);
    QVERIFY(arrow);
    QCOMPARE(arrow->rect(), QRect(Parts(w).Arrows[1]->mapToGlobal(QPoint(0, 0)), Parts(w).Arrows[1]->size()));
}

// Blibs dropped, the marker moved and the window resized in the middle of a game: each piece is
// where the layout puts it at the scale of the moment, its number on it.
void WindowScaleTest::playScalesWithTheBoard() {
    GameFixture game;
    TfKeldro& w = game.w();
    ShowWithBoard(w, QSize(1600, 993));
    game.drop(7, 1);
    game.drop(3, 1);
    const int bottom = 376 + 220;
    const QPoint corner = Parts(w).Scale->BoardRect().topLeft();
    for (int factorRow = 0; factorRow < 2; ++factorRow) {
        const qreal factor = Parts(w).Scale->Factor();
        for (int s : {FirstSlot(1), FirstSlot(1) + 1}) {
            const QRect blib = Parts(w).Blibs[s]->geometry();
            QCOMPARE(blib, ScaledRect(QRect(BlibPos(s, bottom), QSize(40, 40)), factor,
                                      Parts(w).Scale->BoardRect().topLeft()));
            QVERIFY(!Parts(w).Blibs[s]->isHidden() && !Parts(w).BlibLabels[s]->isHidden());
            QVERIFY2(blib.contains(Parts(w).BlibLabels[s]->geometry().center()),
                     qPrintable(QStringLiteral("slot %1's number is off its blib").arg(s)));
            QCOMPARE(Parts(w).BlibLabels[s]->font().pixelSize(), qFloor(17 * factor));
        }
        QCOMPARE(Form(w).shNextCol->x(), Parts(w).Scale->BoardRect().left() + qRound(MarkerX(1) * factor));
        ResizeBoard(w, QSize(700, 540));
    }
    QVERIFY(Parts(w).Scale->BoardRect().topLeft() != corner);
}

void WindowScaleTest::layoutSizeGivesTheLayoutBack() {
    GameFixture game;
    TfKeldro& w = game.w();
    ShowWithBoard(w, QSize(1331, 993));
    game.drop(4, 3);
    ResizeBoard(w, kLayout);
    QCOMPARE(Parts(w).Scale->Factor(), 1.0);
    QCOMPARE(Parts(w).ColumnFrames[0]->geometry(), QRect(16, 376, 50, 220));
    QCOMPARE(Form(w).btStart->geometry(), QRect(778, 624, 94, 31));
    QCOMPARE(Form(w).shNextCol->pos(), QPoint(MarkerX(3), 329));
    QCOMPARE(Parts(w).Blibs[FirstSlot(3)]->pos(), BlibPos(FirstSlot(3), 596));
    QCOMPARE(Form(w).edName->font().pixelSize(), 17);
    QCOMPARE(Parts(w).ColumnFrames[0]->penWidth(), 5);
}

void WindowScaleTest::maximisedFillsTheScreen() {
    GameFixture game;
    TfKeldro& w = game.w();
    if (w.screen()->availableGeometry().width() <= 887 + 100) {
        QSKIP(
            "the screen is no larger than the layout; the tests' screen is set in "
            "tests/data/screen-1920x1080.json");
    }
    w.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY(w.centralWidget()->width() > 887);
    const QSize room = w.centralWidget()->size();
    QCOMPARE(Parts(w).Scale->Factor(), BoardScale::FactorFor(kLayout, room));
    const QRect board = Parts(w).Scale->BoardRect();
    QVERIFY(board.width() == room.width() || board.height() == room.height());
    QVERIFY(qAbs(board.left() - (room.width() - board.right() - 1)) <= 1);
    QVERIFY(qAbs(board.top() - (room.height() - board.bottom() - 1)) <= 1);
}

void WindowScaleTest::fitsTheScreensFreeArea_data() {
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("client");
    const QMargins frame(8, 31, 8, 8);
    const int menu = 25;
    // Logical pixels: at 150 %, 1920 x 1080 is 1280 x 720, and a 48-pixel taskbar takes 32.
    QTest::newRow("1920 x 1080 at 100 %: where it was designed")
        << QRect(0, 0, 1920, 1040) << frame << QRect(100, 98, 887, 687);
    QTest::newRow("1366 x 768 at 100 %: moved up")
        << QRect(0, 0, 1366, 728) << frame << QRect(100, 33, 887, 687);
    QTest::newRow("1366 x 768 at 125 %: smaller")
        << QRect(0, 0, 1093, 582) << frame << QRect(100, 31, 694, 518 + menu);
    QTest::newRow("1920 x 1080 at 150 %: smaller")
        << QRect(0, 0, 1280, 688) << frame << QRect(100, 31, 836, 624 + menu);
    QTest::newRow("taskbar on top") << QRect(0, 40, 1366, 728) << frame << QRect(100, 73, 887, 687);
    QTest::newRow("no frame") << QRect(0, 0, 1280, 688) << QMargins() << QRect(92, 1, 887, 687);
}

void WindowScaleTest::fitsTheScreensFreeArea() {
    QFETCH(QRect, available);
    QFETCH(QMargins, frame);
    QFETCH(QRect, client);
    const QRect got = FittedClientGeometry(available, frame, QPoint(92, 67), kLayout, 25);
    QCOMPARE(got, client);
    QVERIFY(available.contains(got.marginsAdded(frame)));
    const QSize board(got.width(), got.height() - 25);
    QVERIFY(qAbs(qreal(board.width()) / board.height() - 887.0 / 662) < 0.01);
}

void WindowScaleTest::wholeDevicePixels_data() {
    QTest::addColumn<QSize>("screen");  // in device pixels
    QTest::addColumn<int>("taskbar");   // in device pixels
    QTest::addColumn<bool>("onTop");    // the taskbar at the top, not the bottom
    QTest::addColumn<qreal>("ratio");
    for (const QSize screen : {QSize(1920, 1080), QSize(1366, 768), QSize(1280, 1024)}) {
        for (const qreal ratio : {1.0, 1.25, 1.5, 1.75, 2.0, 2.25}) {
            for (const int taskbar : {0, qRound(40 * ratio), qRound(41 * ratio) + 1}) {
                for (const bool onTop : {false, true}) {
                    if (onTop && taskbar == 0) {
                        continue;
                    }
                    QTest::addRow("%dx%d at %g, taskbar %d at the %s", screen.width(),
                                  screen.height(), ratio, taskbar, onTop ? "top" : "bottom")
                        << screen << taskbar << onTop << ratio;
                }
            }
        }
    }
}

// The free area in logical pixels as Qt rounds it from the device's, cut to what a window fills
// without leaving the device's free area by a pixel, whatever its position and size; and never
// more than a logical pixel smaller.
void WindowScaleTest::wholeDevicePixels() {
    QFETCH(QSize, screen);
    QFETCH(int, taskbar);
    QFETCH(bool, onTop);
    QFETCH(qreal, ratio);
    const QRect device(0, onTop ? taskbar : 0, screen.width(), screen.height() - taskbar);
    // How QScreen::availableGeometry() rounds the device pixels.
    const QRect logical(0, qRound(device.top() / ratio), qRound(device.width() / ratio),
                        qRound(device.height() / ratio));
    const QRect whole = WholePixelArea(logical, QPoint(0, 0), ratio);
    QVERIFY(logical.contains(whole));
    QVERIFY2(whole.width() >= logical.width() - 1 && whole.height() >= logical.height() - 2,
             qPrintable(QStringLiteral("%1x%2").arg(whole.width()).arg(whole.height())));
    if (ratio == 1) {
        QCOMPARE(whole, logical);
    }
    // How a window's logical position and size become device pixels.
    const auto deviceEnd = [ratio](int at, int length) {
        return qRound(at * ratio) + qRound(length * ratio);
    };
    for (int at = 0; at < whole.width(); ++at) {
        QVERIFY2(deviceEnd(at, whole.right() + 1 - at) <= device.width(),
                 qPrintable(QStringLiteral("from x = %1").arg(at)));
    }
    QVERIFY(qRound(whole.top() * ratio) >= device.top());
    for (int at = whole.top(); at <= whole.bottom(); ++at) {
        QVERIFY2(deviceEnd(at, whole.bottom() + 1 - at) <= device.bottom() + 1,
                 qPrintable(QStringLiteral("from y = %1").arg(at)));
    }
}

// Each frame edge, as Qt rounds it from the device's pixels, grown to cover them all; a frame
// not known yet stays none.
void WindowScaleTest::frameInWholeDevicePixels() {
    for (const qreal ratio : {1.0, 1.25, 1.5, 1.75, 2.0, 2.25}) {
        for (int device = 0; device <= 40; ++device) {
            const int logical = qRound(device / ratio);
            if (logical == 0) {
                continue;  // no frame edge, or none known yet: stays none
            }
            const QMargins grown =
                WholePixelFrame(QMargins(logical, logical, logical, logical), ratio);
            const QString where = QStringLiteral("%1 device pixels at %2").arg(device).arg(ratio);
            QVERIFY2(grown.bottom() * ratio >= device, qPrintable(where));
            QVERIFY2(grown.top() <= logical + 1, qPrintable(where));
            QCOMPARE(grown.left(), grown.right());
            if (ratio == 1) {
                QCOMPARE(grown.bottom(), logical);
            }
        }
        QCOMPARE(WholePixelFrame(QMargins(), ratio), QMargins());
    }
}

QTEST_MAIN(WindowScaleTest)
#include "tst_window_scale.moc"
