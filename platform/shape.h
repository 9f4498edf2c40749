// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// A plain figure with a fill and an outline that reports every mouse press.
#pragma once

#include <QAccessible>
#include <QWidget>
#include <functional>

#include "platform/colors.h"

class TShape : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString shape READ shapeName WRITE setShapeName)
    Q_PROPERTY(QString brush READ brushName WRITE setBrushName)
    Q_PROPERTY(QString pen READ penName WRITE setPenName)
    Q_PROPERTY(int penWidth READ penWidth WRITE setPenWidth)

public:
    enum ShapeType { stRectangle, stCircle, stStar, stTriangleDown };

    explicit TShape(QWidget* parent = nullptr);

    ShapeType shape() const { return shape_; }
    void setShape(ShapeType s);
    TColor brushColor() const { return brush_; }
    void setBrushColor(TColor c);
    TColor penColor() const { return pen_; }
    void setPenColor(TColor c);
    int penWidth() const { return penWidth_; }
    void setPenWidth(int w);

    // Names as the form stores them: "stCircle", "clLime", "$00BBGGRR".
    QString shapeName() const;
    void setShapeName(const QString& name);
    QString brushName() const;
    void setBrushName(const QString& name);
    QString penName() const;
    void setPenName(const QString& name);

    // The figure's points in widget pixels: the polygon of a star or triangle.
    QPolygon figurePolygon() const;

    // How a screen reader sees the shape: its role, and texts that are asked for only while one
    // reads them, so they cost nothing otherwise. A button offers the press action; its
    // Accelerator text is the key that does the same. Without texts a shape is a plain filler
    // named by its accessibleName.
    using AccessibleTexts = std::function<QString(QAccessible::Text)>;
    void setAccessibleTexts(QAccessible::Role role, AccessibleTexts texts);
    QAccessible::Role accessibleRole() const { return accessibleRole_; }
    QString accessibleText(QAccessible::Text t) const;

    // Presses the shape as a mouse button would: the window's press hooks see it first, and
    // nothing happens while a modal window keeps the mouse from this one.
    void press();

signals:
    void mouseDown(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                   int y);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QColor qColor(TColor c) const;

    ShapeType shape_ = stRectangle;
    TColor brush_ = clWhite;
    TColor pen_ = clBlack;
    int penWidth_ = 1;
    QAccessible::Role accessibleRole_ = QAccessible::Client;
    AccessibleTexts accessibleTexts_;
};

// Gives every shape the accessible interface above; the shape's constructor calls it once.
void InstallShapeAccessibility();

// "clLime" -> clLime; "$00BBGGRR" hexadecimal; false for an unknown name.
bool StringToColor(const QString& name, TColor& color);
QString ColorToString(TColor color);
QColor ToQColor(TColor color);
