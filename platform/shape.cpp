// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
#include "platform/shape.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace {

// Paints a rectangle, circle, star or triangle from a stored shape, two colours and a pen width,
// and turns mouse presses into a signal. Two tables translate the names used by the string
// properties to values and back. Painting looks up system colours and computes the geometry afresh
// each time, so both follow the current palette and size. A press made by code is sent as a mouse
// event and so ends in the same signal as a real one.
struct NamedColor {
    const char* name;
    TColor color;
};
constexpr NamedColor kNamedColors[] = {
    {"clBlack", clBlack},     {"clWhite", clWhite},   {"clAqua", clAqua},     {"clBlue", clBlue},
    {"clGreen", clGreen},     {"clLime", clLime},     {"clYellow", clYellow}, {"clRed", clRed},
    {"clFuchsia", clFuchsia}, {"clSilver", clSilver}, {"clCream", clCream},   {"clForm", clForm},
};

struct NamedShape {
    const char* name;
    TShape::ShapeType shape;
};
constexpr NamedShape kNamedShapes[] = {{"stRectangle", TShape::stRectangle},
                                       {"stCircle", TShape::stCircle},
                                       {"stStar", TShape::stStar},
                                       {"stTriangleDown", TShape::stTriangleDown}};

}  // namespace

// On failure the colour is left as it was, which lets the name setters pass their field directly.
bool StringToColor(const QString& name, TColor& color) {
    for (const auto& c : kNamedColors) {
        if (name == QLatin1String(c.name)) {
            color = c.color;
            return true;
        }
    }
    if (name.startsWith(QLatin1Char('$'))) {
        bool ok = false;
        const uint value = name.mid(1).toUInt(&ok, 16);
        if (ok) {
            color = value;
        }
        return ok;
    }
    return false;
}

QString ColorToString(TColor color) {
    for (const auto& c : kNamedColors) {
        if (c.color == color) {
            return QLatin1String(c.name);
        }
    }
    // Padding to eight digits gives the form StringToColor reads back: 0xFF becomes "$000000FF".
    return QStringLiteral("$%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

QColor ToQColor(TColor color) {
    return QColor(int(Red(color)), int(Green(color)), int(Blue(color)));
}

TShape::TShape(QWidget* parent) : QWidget(parent) {
    // The static's initializer runs for the first shape only; the comma expression just gives it a
    // value.
    static const bool accessible = (InstallShapeAccessibility(), true);
    Q_UNUSED(accessible);
    setFocusPolicy(Qt::NoFocus);
    // Qt must still paint the background first, because a circle, star or triangle leaves part of
    // the widget uncovered.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TShape::setShape(ShapeType s) {
    shape_ = s;
    update();
}

void TShape::setBrushColor(TColor c) {
    if (brush_ != c) {
        brush_ = c;
        update();
    }
}

void TShape::setPenColor(TColor c) {
    pen_ = c;
    update();
}

void TShape::setPenWidth(int w) {
    // At least 1 is kept because Qt treats a pen of width 0 as a one-pixel cosmetic pen, while the
    // rectangle's frame would vanish.
    penWidth_ = w < 1 ? 1 : w;
    update();
}

QString TShape::shapeName() const {
    for (const auto& s : kNamedShapes) {
        if (s.shape == shape_) {
            return QLatin1String(s.name);
        }
    }
    return {};
}

// An unknown name matches no entry and leaves the shape unchanged.
void TShape::setShapeName(const QString& name) {
    for (const auto& s : kNamedShapes) {
        if (name == QLatin1String(s.name)) {
            setShape(s.shape);
        }
    }
}

QString TShape::brushName() const {
    return ColorToString(brush_);
}
void TShape::setBrushName(const QString& name) {
    StringToColor(name, brush_);
}
QString TShape::penName() const {
    return ColorToString(pen_);
}
void TShape::setPenName(const QString& name) {
    StringToColor(name, pen_);
}

QColor TShape::qColor(TColor c) const {
    return IsSystemColor(c) ? palette().color(QPalette::Window) : ToQColor(c);
}

// The figure's box: from (w div 2, w div 2) to (Width - (w-1) div 2, Height - (w-1) div 2),
// right and bottom exclusive, as the outline is centred on it.
QPolygon TShape::figurePolygon() const {
    const int w = penWidth_;
    const int left = w / 2, top = w / 2;
    // The last -1 turns the exclusive edge into the last usable coordinate. With width 20 and pen
    // 3, left is 1 and right is 18, so the outline covers pixels 0 to 2 and 17 to 19.
    const int right = width() - (w - 1) / 2 - 1, bottom = height() - (w - 1) / 2 - 1;
    QPolygon polygon;
    if (shape_ == stTriangleDown) {
        polygon << QPoint((left + right) / 2, bottom) << QPoint(right, top) << QPoint(left, top);
    } else if (shape_ == stStar) {
        const int side = std::min(right - left + 1, bottom - top + 1);
        const double outer = side / 2.0;
        // The inner radius is 0.38 of the outer, cut to a whole number: a side of 30 gives 15
        // outside and 5 (from 5.7) inside.
        const double inner = std::trunc(outer * 57.0 / 150.0);
        const double cx = left + (right - left + 1) / 2.0, cy = top + (bottom - top + 1) / 2.0;
        for (int i = 0; i < 10; ++i) {
            const double r = i % 2 == 0 ? outer : inner;
            // Points are 36 degrees apart, starting straight up since y grows downwards; even ones
            // are tips, odd ones notches.
            const double angle = -M_PI / 2 + i * M_PI / 5;
            polygon << QPoint(int(std::lround(cx + r * std::cos(angle))),
                              int(std::lround(cy + r * std::sin(angle))));
        }
    }
    // Empty for a rectangle or circle, which paintEvent draws without it.
    return polygon;
}

void TShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor brush = qColor(brush_), pen = qColor(pen_);
    const int w = penWidth_;
    if (shape_ == stRectangle) {
        // A w-pixel frame along the edge, the fill inside it.
        painter.fillRect(rect(), pen);
        painter.fillRect(QRect(w, w, width() - 2 * w, height() - 2 * w), brush);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing, shape_ == stCircle);
    QPen outline(pen, w);
    // Mitred joins keep the corners of the star and triangle pointed.
    outline.setJoinStyle(Qt::MiterJoin);
    painter.setPen(outline);
    painter.setBrush(brush);
    if (shape_ == stCircle) {
        const int left = w / 2, top = w / 2;
        const int boxW = width() - (w - 1) / 2 - left, boxH = height() - (w - 1) / 2 - top;
        const int side = std::min(boxW, boxH);
        // The circle is centred in the box, and the half pixel puts its outline on pixel centres.
        // A 20 by 30 widget with pen 1 gives a square at (0.5, 5.5) with side 19, whose stroke
        // spans exactly 0 to 20 across.
        const QRectF square(left + (boxW - side) / 2.0 + 0.5, top + (boxH - side) / 2.0 + 0.5,
                            side - 1, side - 1);
        painter.drawEllipse(square);
        return;
    }
    painter.drawPolygon(figurePolygon());
}

void TShape::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    emit mouseDown(this, event->button(), event->modifiers(), p.x(), p.y());
}

void TShape::setAccessibleTexts(QAccessible::Role role, AccessibleTexts texts) {
    accessibleRole_ = role;
    accessibleTexts_ = std::move(texts);
}

QString TShape::accessibleText(QAccessible::Text t) const {
    // An empty function must not be called, so a shape without texts answers with an empty string.
    return accessibleTexts_ ? accessibleTexts_(t) : QString();
}

void TShape::press() {
    const QWidget* modal = QApplication::activeModalWidget();
    // An event sent directly does not pass Qt's own modal blocking, so the test is made here. A
    // shape inside the modal window itself can still be pressed.
    if ((modal != nullptr && modal != window()) || !isVisible()) {
        return;
    }
    const QPointF centre = QRectF(rect()).center();
    QMouseEvent event(QEvent::MouseButtonPress, centre, mapToGlobal(centre), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers before it returns, so the event can live on the stack, and this call
    // lasts as long as the handlers do.
    QCoreApplication::sendEvent(this, &event);
}
