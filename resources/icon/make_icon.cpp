// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// Draws the application icon and writes the hicolor PNGs and the Windows .ico from the same
// images, so the desktop and the task bar show one picture.
//
//   make_icon <resources dir>
//
// writes <dir>/icons/keldro-<N>.png for each size of cmake/icon_sizes.cmake and <dir>/keldro.ico.
// The picture is an open-topped column holding an orange blib numbered 7. It is laid out on a
// 16-unit grid: every size is a multiple of 16, so the walls land on whole pixels at each size.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtEndian>
#include <cstdio>
#include <iterator>
#include <vector>

namespace {

// The sizes of cmake/icon_sizes.cmake, largest first, as the .ico lists them.
const std::vector<int> kSizes = [] {
    const int ascending[] = {KELDRO_ICON_SIZES};
    return std::vector<int>(std::rbegin(ascending), std::rend(ascending));
}();

const QColor kWall(0x2d, 0x5f, 0x91);     // mid blue: stands out on light and on dark panels
const QColor kInside(0xff, 0xfb, 0xf0);   // the board's cream
const QColor kBlib(0xff, 0x80, 0x00);     // the game's colour of a 7
const QColor kBlibRim(0xc8, 0x5a, 0x00);  // darker orange, keeps the blib apart from the cream
const QColor kDigit(0x24, 0x34, 0x47);

// The column's outline with rounded bottom corners; the well is painted over it afterwards.
QPainterPath columnPath() {
    const qreal r = 2.5;
    QPainterPath outer;
    outer.moveTo(1, 1);
    outer.lineTo(1, 15 - r);
    outer.arcTo(QRectF(1, 15 - 2 * r, 2 * r, 2 * r), 180, 90);
    outer.lineTo(15 - r, 15);
    outer.arcTo(QRectF(15 - 2 * r, 15 - 2 * r, 2 * r, 2 * r), 270, 90);
    outer.lineTo(15, 1);
    outer.closeSubpath();
    return outer;
}

// The open-topped inside of the column.
QPainterPath wellPath() {
    const qreal r = 0.75;
    QPainterPath well;
    well.moveTo(3, 1);
    well.lineTo(3, 13 - r);
    well.arcTo(QRectF(3, 13 - 2 * r, 2 * r, 2 * r), 180, 90);
    well.lineTo(13 - r, 13);
    well.arcTo(QRectF(13 - 2 * r, 13 - 2 * r, 2 * r, 2 * r), 270, 90);
    well.lineTo(13, 1);
    well.closeSubpath();
    return well;
}

// The 7 as one polygon: a bar and a slanted stem of stroke `s` units.
QPolygonF sevenPolygon(qreal s) {
    const qreal left = 5.25, right = 10.75, top = 4.5, bottom = 11.5, foot = 7.0;
    const qreal w = s * 1.15;  // horizontal width of the slanted stem
    return QPolygonF({{left, top},
                      {right, top},
                      {right, top + s},
                      {foot + w, bottom},
                      {foot, bottom},
                      {right - w, top + s},
                      {left, top + s}});
}

// At 16 px a smooth slant blurs into the blib; a stepped 7 on whole pixels stays sharp.
void drawPixelSeven(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor c = kDigit;
    p.fillRect(QRect(5, 4, 6, 2), c);  // bar: columns 5..10, rows 4..5
    p.fillRect(QRect(9, 6, 2, 1), c);  // stem, two pixels wide, stepping left
    p.fillRect(QRect(8, 7, 2, 2), c);
    p.fillRect(QRect(7, 9, 2, 2), c);
    p.fillRect(QRect(7, 11, 2, 1), c);
}

QImage drawIcon(int size) {
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.scale(size / 16.0, size / 16.0);

    p.fillPath(columnPath(), kWall);
    p.fillPath(wellPath(), kInside);

    // The blib rests on the floor of the well.
    const qreal rim = size >= 32 ? 0.5 : 0.0;
    p.setPen(Qt::NoPen);
    if (rim > 0) {
        p.setBrush(kBlibRim);
        p.drawEllipse(QPointF(8, 8), 5, 5);
    }
    p.setBrush(kBlib);
    p.drawEllipse(QPointF(8, 8), 5 - rim, 5 - rim);

    if (size <= 16) {
        p.resetTransform();
        drawPixelSeven(p);
    } else {
        p.setBrush(kDigit);
        p.drawPolygon(sevenPolygon(size >= 128 ? 1.75 : 1.5));
    }
    p.end();
    return img.convertToFormat(QImage::Format_ARGB32);
}

QByteArray pngBytes(const QImage& img) {
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

void put16(QByteArray& out, quint16 v) {
    const quint16 le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), 2);
}
void put32(QByteArray& out, quint32 v) {
    const quint32 le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), 4);
}

// A 32-bit BI_RGB DIB as icons store it: the header's height counts the colour rows and the
// AND-mask rows, both bottom-up; the mask marks fully transparent pixels for old readers.
QByteArray dibBytes(const QImage& img) {
    const int n = img.width();
    const int maskStride = ((n + 31) / 32) * 4;
    QByteArray out;
    put32(out, 40);
    put32(out, n);
    put32(out, 2 * n);
    put16(out, 1);
    put16(out, 32);
    put32(out, 0);  // BI_RGB
    put32(out, n * n * 4 + maskStride * n);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    for (int y = n - 1; y >= 0; --y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < n; ++x) {
            out.append(char(qBlue(row[x])));
            out.append(char(qGreen(row[x])));
            out.append(char(qRed(row[x])));
            out.append(char(qAlpha(row[x])));
        }
    }
    for (int y = n - 1; y >= 0; --y) {
        QByteArray maskRow(maskStride, '\0');
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < n; ++x)
            if (qAlpha(row[x]) == 0)
                maskRow[x / 8] = char(maskRow[x / 8] | (0x80 >> (x % 8)));
        out.append(maskRow);
    }
    return out;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon <resources dir>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath("icons")) {
        std::fprintf(stderr, "make_icon: cannot create %s/icons\n", argv[1]);
        return 1;
    }

    std::vector<QByteArray> images;
    for (int n : kSizes) {
        const QImage img = drawIcon(n);
        const QByteArray png = pngBytes(img);
        if (!writeFile(dir.filePath(QString("icons/keldro-%1.png").arg(n)), png))
            return 1;
        // Vista and later read PNG only for 256 px; smaller images stay bitmaps for every reader.
        images.push_back(n == 256 ? png : dibBytes(img));
    }

    QByteArray ico;
    put16(ico, 0);
    put16(ico, 1);  // icon, not cursor
    put16(ico, quint16(images.size()));
    quint32 offset = 6 + 16 * quint32(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        const int n = kSizes[i];
        ico.append(char(n == 256 ? 0 : n));  // 0 means 256
        ico.append(char(n == 256 ? 0 : n));
        ico.append(char(0));  // no palette
        ico.append(char(0));
        put16(ico, 1);
        put16(ico, 32);
        put32(ico, quint32(images[i].size()));
        put32(ico, offset);
        offset += quint32(images[i].size());
    }
    for (const QByteArray& image : images)
        ico.append(image);
    return writeFile(dir.filePath("keldro.ico"), ico) ? 0 : 1;
}
