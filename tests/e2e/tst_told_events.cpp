// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The events a screen reader hears while a game goes on: each change told once, by the node that
// changed, and nothing told that did not change. Needs Qt's bridge to be active, so it runs on a
// virtual display with the accessibility bus (with_bus.sh).
#include <QAccessible>
#include <QLabel>
#include <QtTest>

#include "support/game.h"

namespace {

struct Heard {
    QObject* object;
    QAccessible::Event type;
};
QList<Heard>& Log() {
    static QList<Heard> log;
    return log;
}
void Record(QAccessibleEvent* event) {
    Log().append({event->object(), event->type()});
}

// The name and description changes told by shapes, as "object:type" with the slot for a blib.
QStringList ShapeTexts(const TfKeldro& w) {
    QStringList told;
    for (const Heard& h : Log()) {
        auto* shape = qobject_cast<TShape*>(h.object);
        if (shape == nullptr ||
            (h.type != QAccessible::NameChanged && h.type != QAccessible::DescriptionChanged)) {
            continue;
        }
        QString name = shape->objectName();
        for (int s = 1; s <= kSlots; ++s) {
            if (w.Blibs[s] == shape) {
                name = QStringLiteral("blib%1").arg(s);
            }
        }
        told << name + (h.type == QAccessible::NameChanged ? ":name" : ":description");
    }
    return told;
}

bool Told(QObject* object, QAccessible::Event type) {
    for (const Heard& h : Log()) {
        if (h.object == object && h.type == type) {
            return true;
        }
    }
    return false;
}

}  // namespace

class ToldEventsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void dropTellsItsColumnAndBlib();
    void strikeTellsBarAndColumn();
    void drawTellsNextBlibAndMarker();
    void tickWithoutDrawTellsOnlyTheTime();
    void captionIsTold();
};

void ToldEventsTest::initTestCase() {
    QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 20000);
    QAccessible::installUpdateHandler(&Record);
}

void ToldEventsTest::init() {
    Log().clear();
}

void ToldEventsTest::cleanupTestCase() {
    QAccessible::installUpdateHandler(nullptr);
}

void ToldEventsTest::dropTellsItsColumnAndBlib() {
    GameFixture game;
    TfKeldro& w = game.w();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    game.drop(2, 1);
    Log().clear();
    game.drop(2, 1);
    QCOMPARE(ShapeTexts(w), QStringList({"shCol2:name", "blib7:name", "blib7:description"}));
    QVERIFY(Told(w.edTotal2, QAccessible::TextUpdated));
    QVERIFY(Told(w.BlibLabels[7], QAccessible::NameChanged));
    QVERIFY(Told(w.Blibs[7], QAccessible::ObjectShow));
}

void ToldEventsTest::strikeTellsBarAndColumn() {
    GameFixture game;
    TfKeldro& w = game.w();
    game.drop(7, 3);
    game.drop(7, 3);
    Log().clear();
    game.drop(7, 3);  // 21: a strike empties the column
    QCOMPARE(ShapeTexts(w),
             QStringList({"shCol4:name", "shColBust4:name", "blib16:name", "blib16:description",
                          "blib17:name", "blib17:description"}));
    QCOMPARE(QAccessible::queryAccessibleInterface(w.shColBust4)->text(QAccessible::Name),
             "Column 4 strikes: 1 of 3");
}

void ToldEventsTest::drawTellsNextBlibAndMarker() {
    GameFixture game;
    TfKeldro& w = game.w();
    game.tick();  // with the clock stopped, as a stray tick would: tells what is new
    Log().clear();
    w.btStartClick(w.btStart);
    game.tick();
    const QStringList told = ShapeTexts(w);
    QVERIFY2(told.contains("shNextBlib:name"), qPrintable(told.join(' ')));
    QVERIFY2(told.contains("shNextCol:name"), qPrintable(told.join(' ')));
    QCOMPARE(told.size(), 2);
    QVERIFY(Told(w.edTime, QAccessible::TextUpdated));
}

void ToldEventsTest::tickWithoutDrawTellsOnlyTheTime() {
    GameFixture game;
    TfKeldro& w = game.w();
    w.btStartClick(w.btStart);
    game.tick();
    Log().clear();
    game.tick(5);
    QCOMPARE(ShapeTexts(w), QStringList());
    QVERIFY(Told(w.edTime, QAccessible::TextUpdated));
}

void ToldEventsTest::captionIsTold() {
    GameFixture game;
    TfKeldro& w = game.w();
    QTest::mouseClick(w.btStart, Qt::LeftButton);
    QCOMPARE(w.btStart->text(), "Pause");
    QVERIFY(Told(w.btStart, QAccessible::NameChanged));
    QCOMPARE(ShapeTexts(w), QStringList());
}

QTEST_MAIN(ToldEventsTest)
#include "tst_told_events.moc"
