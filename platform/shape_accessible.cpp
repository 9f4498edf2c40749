// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The accessible interface of a shape: the role and texts its owner gives it, and for a button
// the press action, which acts as a mouse press on it.
#include <QAccessibleWidget>

#include "platform/shape.h"

namespace {

class ShapeAccessible : public QAccessibleWidget {
public:
    explicit ShapeAccessible(TShape* shape) : QAccessibleWidget(shape) {}

    QAccessible::Role role() const override { return shape()->accessibleRole(); }

    QString text(QAccessible::Text t) const override {
        const QString told = shape()->accessibleText(t);
        return told.isEmpty() ? QAccessibleWidget::text(t) : told;
    }

    QStringList actionNames() const override {
        return pressable() ? QStringList{pressAction()} : QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override {
        if (name != pressAction() || !pressable()) {
            QAccessibleWidget::doAction(name);
            return;
        }
        // The screen reader gets its answer first: the press may open a modal box that waits.
        TShape* target = shape();
        QMetaObject::invokeMethod(
            target, [target] { target->press(); }, Qt::QueuedConnection);
    }

    QStringList keyBindingsForAction(const QString& name) const override {
        const QString key = shape()->accessibleText(QAccessible::Accelerator);
        if (name == pressAction() && pressable() && !key.isEmpty()) {
            return {key};
        }
        return QAccessibleWidget::keyBindingsForAction(name);
    }

private:
    TShape* shape() const { return static_cast<TShape*>(widget()); }
    bool pressable() const { return role() == QAccessible::Button; }
};

QAccessibleInterface* ShapeFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("TShape") && object != nullptr && object->isWidgetType()) {
        return new ShapeAccessible(static_cast<TShape*>(object));
    }
    return nullptr;
}

}  // namespace

void InstallShapeAccessibility() {
    QAccessible::installFactory(&ShapeFactory);
}
