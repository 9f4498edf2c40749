// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The widget layer: shapes drawn to their pixel geometry, message boxes, the error report.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include "platform/dialogs.h"
#include "platform/rtl.h"
#include "platform/shape.h"
#include "support/boxes.h"

#ifdef Q_OS_UNIX
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// Puts the widget layer through pixel checks and message box checks. Shapes are drawn into an
// image and compared at single coordinates. Some box tests use a BoxRecorder with queued answers,
// while others let a real QMessageBox open and answer it through a callback armed beforehand with
// WhenBoxOpens. The abort action and the message seam outlive a single call, so a test that sets
// the action in this process empties it again, and the one that lets Abort end the process does so
// in a forked child.
QImage Render(TShape& shape) {
    return shape.grab().toImage();
}

// The match is exact, so a pixel blended by smoothing counts as a different colour.
bool Is(const QImage& image, int x, int y, TColor color) {
    return image.pixelColor(x, y) == ToQColor(color);
}

// Answers the next real modal box from inside its own event loop.
template <class F>
void WhenBoxOpens(F&& act) {
    // A zero timer fires only once an event loop runs. WhenBoxOpens must therefore be called
    // before the blocking call that opens the box, whose own loop then runs this callback.
    // QTRY_VERIFY keeps polling because the box may not be the active modal widget yet.
    QTimer::singleShot(0, [act = std::forward<F>(act)]() mutable {
        QTRY_VERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr);
        act(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
    });
}

}  // namespace

// Qt Test runs the private slots in the order they are declared; errorReportText runs once for
// each row of errorReportText_data.
class PlatformTest : public QObject {
    Q_OBJECT

private slots:
    void rectangleFrameIsInsideTheShape();
    void thinRectangle();
    void triangleAndStarPoints();
    void circleAndFillsPaint();
    void colorNames();
    void pressOfAnyButtonIsReported();
    void errorReportText_data();
    void errorReportText();
    void guardReportsFailure();
    void abortEndsViaAbortAction();
    void abortEndsProcessWithCodeZero();
    void realBoxShowsMarkupAsTyped();
    void realErrorReportEscapeMeansOk();
    void realQuestionEscapeIsNotYes();
};

void PlatformTest::rectangleFrameIsInsideTheShape() {
    TShape column;
    column.resize(50, 220);
    column.setPenWidth(5);
    const QImage image = Render(column);
    // A pen of 5 on a width of 50 takes columns 0 to 4 and 45 to 49. Both edges of each band are
    // probed, so a frame that is off by one pixel fails.
    for (int x : {0, 4, 45, 49}) {
        QVERIFY2(Is(image, x, 100, clBlack), qPrintable(QString::number(x)));
    }
    for (int x : {5, 25, 44}) {
        QVERIFY2(Is(image, x, 100, clWhite), qPrintable(QString::number(x)));
    }
    // The same holds down the height of 220: rows 0 to 4 and 215 to 219 are frame, and rows 5 and
    // 214 already show the brush.
    QVERIFY(Is(image, 25, 0, clBlack) && Is(image, 25, 4, clBlack) && Is(image, 25, 5, clWhite));
    QVERIFY(Is(image, 25, 219, clBlack) && Is(image, 25, 215, clBlack) &&
            Is(image, 25, 214, clWhite));
}

void PlatformTest::thinRectangle() {
    TShape bar;
    bar.resize(50, 5);
    bar.setBrushColor(clLime);
    const QImage image = Render(bar);
    QVERIFY(Is(image, 0, 2, clBlack) && Is(image, 49, 2, clBlack));
    QVERIFY(Is(image, 25, 0, clBlack) && Is(image, 25, 4, clBlack));
    // With the pen width left at its default the frame is one pixel, so the fill must reach
    // columns 1 and 48 and rows 1 and 3 even in a bar only 5 high.
    QVERIFY(Is(image, 1, 1, clLime) && Is(image, 48, 3, clLime));
}

void PlatformTest::triangleAndStarPoints() {
    TShape arrow;
    arrow.resize(40, 40);
    arrow.setShape(TShape::stTriangleDown);
    // Coordinates end at 39, the last pixel, and not at 40. The tip is at 19, half of 39 rounded
    // down. The order of the points is compared too.
    QCOMPARE(arrow.figurePolygon(), QPolygon({QPoint(19, 39), QPoint(39, 0), QPoint(0, 0)}));
    arrow.setBrushColor(clSilver);
    const QImage image = Render(arrow);
    QVERIFY(Is(image, 19, 20, clSilver));
    // One row above the tip the outline may cover the fill, so either colour passes.
    QVERIFY(Is(image, 19, 38, clSilver) || Is(image, 19, 38, clBlack));
    // At row 30 the sides have closed in to about x 15 and x 24, so 2 and 37 must be outside.
    QVERIFY(!Is(image, 2, 30, clSilver) && !Is(image, 37, 30, clSilver));

    TShape star;
    star.resize(24, 24);
    star.setShape(TShape::stStar);
    const QPolygon points = star.figurePolygon();
    QCOMPARE(points.size(), 10);
    QCOMPARE(points[0], QPoint(12, 0));  // one point straight up
    for (int i = 0; i < 10; ++i) {
        const QPointF d = QPointF(points[i]) - QPointF(12, 12);
        const double r = std::hypot(d.x(), d.y());
        // Even points lie on the outer radius 12 and odd ones on the inner radius 4. Rounding a
        // point to whole pixels can move it by about 0.71, which the tolerance of 0.75 just
        // covers.
        QVERIFY2(std::abs(r - (i % 2 == 0 ? 12.0 : 4.0)) < 0.75, qPrintable(QString::number(i)));
    }
    star.setBrushColor(clBlue);
    // Pen and brush share a colour so that the narrow spikes pass whether a pixel belongs to
    // outline or fill.
    star.setPenColor(clBlue);
    const QImage starImage = Render(star);
    QVERIFY(Is(starImage, 12, 12, clBlue));
    QVERIFY(Is(starImage, 12, 3, clBlue));
    // Both pixels are more than 12 from the centre (about 14.1 and 12.7), beyond the reach of any
    // spike.
    QVERIFY(!Is(starImage, 2, 2, clBlue) && !Is(starImage, 21, 21, clBlue));
}

void PlatformTest::circleAndFillsPaint() {
    TShape blib;
    blib.resize(40, 40);
    blib.setShape(TShape::stCircle);
    blib.setBrushColor(clFuchsia);
    const QImage image = Render(blib);
    QVERIFY(Is(image, 20, 20, clFuchsia) && Is(image, 4, 20, clFuchsia) &&
            Is(image, 20, 35, clFuchsia));
    QVERIFY(!Is(image, 1, 1, clFuchsia) && !Is(image, 38, 38, clFuchsia));

    TShape wide;  // the circle stands in the centred square
    wide.resize(80, 40);
    wide.setShape(TShape::stCircle);
    wide.setBrushColor(clRed);
    const QImage wideImage = Render(wide);
    QVERIFY(Is(wideImage, 40, 20, clRed));
    // In 80 by 40 the centred square spans columns 20 to 59, so 10 and 70 stay unpainted.
    QVERIFY(!Is(wideImage, 10, 20, clRed) && !Is(wideImage, 70, 20, clRed));

    TShape strip;
    strip.resize(50, 10);
    strip.setBrushColor(clForm);
    strip.setPenColor(clForm);
    const QImage stripImage = Render(strip);
    // The expected colour is read from the palette, so the test holds under any desktop theme.
    const QColor form = strip.palette().color(QPalette::Window);
    QCOMPARE(stripImage.pixelColor(0, 0), form);
    QCOMPARE(stripImage.pixelColor(25, 5), form);
}

void PlatformTest::colorNames() {
    TColor c = 0;
    QVERIFY(StringToColor("clLime", c));
    QCOMPARE(c, RGBToColor(0, 255, 0));
    QVERIFY(StringToColor("$000080FF", c));
    // The lowest byte is red, then green, then blue: $000080FF gives red 255, green 128, blue 0.
    QCOMPARE(c, clOrange);
    QCOMPARE(Red(clOrange), 255u);
    QCOMPARE(Green(clOrange), 128u);
    QCOMPARE(c, TColor(0x000080FF));
    QCOMPARE(clCream, TColor(0x00F0FBFF));
    // A name without its cl prefix is refused.
    QVERIFY(!StringToColor("lime", c));
    QCOMPARE(ColorToString(clAqua), "clAqua");
}

void PlatformTest::pressOfAnyButtonIsReported() {
    TShape arrow;
    arrow.resize(40, 40);
    arrow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&arrow));
    QList<Qt::MouseButton> seen;
    connect(&arrow, &TShape::mouseDown,
            [&](QObject* sender, Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
                // A failed QCOMPARE leaves only this lambda, before the button is noted, so the
                // list compared at the end comes up short as well.
                QCOMPARE(sender, &arrow);
                QCOMPARE(QPoint(x, y), QPoint(7, 9));
                seen << b;
            });
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        QTest::mousePress(&arrow, b, {}, QPoint(7, 9));
        QTest::mouseRelease(&arrow, b, {}, QPoint(7, 9));
    }
    // A quick second press comes as a double click in place of the press: it counts as one.
    QTest::mouseClick(&arrow, Qt::LeftButton, {}, QPoint(7, 9));
    QTest::mouseDClick(&arrow, Qt::LeftButton, {}, QPoint(7, 9));
    // Three single presses, one from the click and one from the double click make five; releases
    // add nothing.
    QCOMPARE(seen, QList<Qt::MouseButton>({Qt::LeftButton, Qt::RightButton, Qt::MiddleButton,
                                           Qt::LeftButton, Qt::LeftButton}));
}

void PlatformTest::errorReportText_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");
    // Both texts end in this tail; the rows differ in whether the message already ends in a dot,
    // since a second one must not be added.
    const QString tail =
        "\n\nPress OK to ignore and risk data corruption.\n"
        "Press Abort to kill the program.";
    QTest::newRow("dot added") << "File not found"
                               << "File not found." + tail;
    QTest::newRow("dot kept") << "Disk Full."
                              << "Disk Full." + tail;
    QTest::newRow("conversion") << "\"x1\" is an invalid integer"
                                << "\"x1\" is an invalid integer." + tail;
}

void PlatformTest::errorReportText() {
    QFETCH(QString, message);
    QTEST(ErrorReportText(message), "text");
}

void PlatformTest::guardReportsFailure() {
    BoxRecorder boxes;
    boxes.queue(mbOK);
    bool after = false;
    Guarded([] { rtl::StrToInt("12a"); });
    // Reached only if Guarded returns normally instead of letting the conversion error out.
    after = true;
    QVERIFY(after);
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(BoxLook(boxes.last()),
             BoxLook(MsgKind::Error, "tst_platform",
                     ErrorReportText("\"12a\" is an invalid integer"), mbOK | mbAbort));
    QCOMPARE(boxes.aborts, 0);
}

void PlatformTest::abortEndsViaAbortAction() {
    // The recorder counts the abort action instead of letting it end the process, so the test can
    // go on after Abort.
    BoxRecorder boxes;
    boxes.queue(mbAbort);
    Guarded([] { throw rtl::InOutError("Disk Full"); });
    QCOMPARE(boxes.aborts, 1);
}

void PlatformTest::abortEndsProcessWithCodeZero() {
#ifdef Q_OS_UNIX
    int pipefd[2];
    QVERIFY(pipe(pipefd) == 0);
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        close(pipefd[0]);
        // With no action set, Abort takes the default path that ends the process, which is why
        // this runs in a child.
        SetAbortAction({});
        // Answers Abort without opening a window in the forked child.
        SetMessageSeam([](const MessageRequest&) { return mbAbort; });
        ShowErrorReport("Disk Full");
        (void)!write(pipefd[1], "survived", 8);  // must never be reached
        // _Exit skips the exit handlers inherited from the parent, and 3 cannot be mistaken for
        // the expected 0.
        std::_Exit(3);
    }
    // The parent must drop its own write end, or read would wait forever for an end of file.
    close(pipefd[1]);
    char buffer[16] = {};
    const ssize_t got = read(pipefd[0], buffer, sizeof buffer);
    close(pipefd[0]);
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    // Zero bytes means the pipe closed with nothing written; a child that survived the report
    // would have sent 8.
    QCOMPARE(got, ssize_t(0));
#else
    QSKIP("needs fork()");
#endif
}

void PlatformTest::realBoxShowsMarkupAsTyped() {
    QString shown;
    // Starts as the wrong value, so PlainText can only have come from the box.
    Qt::TextFormat format = Qt::RichText;
    WhenBoxOpens([&](QMessageBox* box) {
        shown = box->text();
        format = box->textFormat();
        box->button(QMessageBox::Ok)->click();
    });
    QCOMPARE(
        MessageDlg("Keldro highscores", "Invalid user name \"<b>x</b>\"!", MsgKind::Error, mbOK),
        mbOK);
    QCOMPARE(shown, "Invalid user name \"<b>x</b>\"!");
    QCOMPARE(format, Qt::PlainText);
}

void PlatformTest::realErrorReportEscapeMeansOk() {
    int aborts = 0;
    SetAbortAction([&] { ++aborts; });
    QStringList buttons;
    WhenBoxOpens([&](QMessageBox* box) {
        for (QAbstractButton* b : box->buttons()) {
            buttons << b->text().remove('&');
        }
        QCOMPARE(box->windowTitle(), "tst_platform");
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QTest::keyClick(box, Qt::Key_Escape);
    });
    ShowErrorReport("Access denied");
    // Emptied before the comparisons, because a failing one returns at once and would leave an
    // action that refers to the dead local counter.
    SetAbortAction({});
    QCOMPARE(aborts, 0);
    // Button order follows the platform's style, so only the set is compared.
    buttons.sort();
    QCOMPARE(buttons, QStringList({"Abort", "OK"}));
}

void PlatformTest::realQuestionEscapeIsNotYes() {
    WhenBoxOpens([](QMessageBox* box) {
        // Yes is confirmed as the default first, so the result shows that Escape does not simply
        // take the default button. The cast gives QCOMPARE two operands of one type.
        QCOMPARE(static_cast<QAbstractButton*>(box->defaultButton()),
                 box->button(QMessageBox::Yes));
        QTest::keyClick(box, Qt::Key_Escape);
    });
    QVERIFY(MessageDlg("Keldro highscores", "Save?", MsgKind::Warning, mbYes | mbNo, mbYes) !=
            mbYes);
}

QTEST_MAIN(PlatformTest)
#include "tst_platform.moc"
