// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
#include "mainwindow/app.h"

#include <QApplication>
#include <QFont>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <iterator>
#include <utility>
#include <vector>

#include "build_info.h"
#include "mainwindow/keldro.h"

void CreateWindows() {
    new TfKeldro;
}

void DestroyWindows() {
    delete fKeldro;  // and the high-score dialog with it, if it was made
    fKeldro = nullptr;
}

void KeepGlyphsWhole() {
#ifdef Q_OS_WIN
    // At a scale other than 1, Qt's GDI engine draws each glyph through a world transform into a
    // bitmap exactly as wide as GDI says the glyph is, with no margin when the glyph is smoothed
    // in grey, so a glyph that GDI draws a pixel further left loses its first stroke ("B" becomes
    // "3", "OK" a mirrored "K"). Its ClearType glyphs have a margin of two pixels; asking for them
    // on every font gives whole text whether or not the player's system smooths with ClearType,
    // and changes nothing where it does, as Windows does by default. The fonts the system names
    // for message boxes, menus and the like are the application's per kind of widget, so each
    // is asked separately.
    static const char* const kinds[] = {"QAbstractItemView",
                                        "QCheckBox",
                                        "QComboMenuItem",
                                        "QDockWidgetTitle",
                                        "QHeaderView",
                                        "QLabel",
                                        "QListBox",
                                        "QListView",
                                        "QMdiSubWindowTitleBar",
                                        "QMenu",
                                        "QMenuBar",
                                        "QMenuItem",
                                        "QMessageBox",
                                        "QPushButton",
                                        "QRadioButton",
                                        "QStatusBar",
                                        "QTipLabel",
                                        "QTitleBar",
                                        "QToolButton"};
    // The common font is set first: setting it forgets the fonts of each kind.
    const QFont common = QApplication::font();
    std::vector<std::pair<const char*, QFont>> own;
    for (const char* kind : kinds) {
        // A kind that has no font of its own keeps following the common one.
        if (QApplication::font(kind) != common) {
            own.emplace_back(kind, QApplication::font(kind));
        }
    }
    QFont font = common;
    font.setStyleStrategy(QFont::PreferAntialias);
    QApplication::setFont(font);
    for (auto& [kind, kindFont] : own) {
        kindFont.setStyleStrategy(QFont::PreferAntialias);
        QApplication::setFont(kindFont, kind);
    }
#endif
}

namespace {

// Qt's own engine lists the images it holds as the icon's sizes; the X11 window asks for each
// listed size times the density, so listing 64 px images at a scale of 2 gets 128 px ones.
// This engine lists the logical sizes and draws every request from the nearest larger image.
class KeldroIconEngine : public QIconEngine {
public:
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int px = qMin(size.width(), size.height());
        if (px <= 0) {
            return QPixmap();
        }
        auto it = cache_.constFind(px);
        if (it == cache_.constEnd()) {
            it = cache_.insert(px, render(px));
        }
        return *it;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int px = qMin(size.width(), size.height());
        return QSize(px, px);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap pm = pixmap(rect.size() * dpr, mode, state);
        pm.setDevicePixelRatio(dpr);
        painter->drawPixmap(rect, pm);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {QSize(16, 16), QSize(32, 32), QSize(48, 48)};
    }

    QIconEngine* clone() const override { return new KeldroIconEngine(*this); }
    QString key() const override { return QStringLiteral("KeldroIconEngine"); }

private:
    static QPixmap render(int px) {
        static const int kImageSizes[] = {KELDRO_ICON_SIZES};
        int source = kImageSizes[std::size(kImageSizes) - 1];
        for (int n : kImageSizes) {
            if (n >= px) {
                source = n;
                break;
            }
        }
        QImage image(QStringLiteral(":/icons/keldro-%1.png").arg(source));
        if (image.isNull()) {
            return QPixmap();
        }
        if (source != px) {
            image = image.scaled(px, px, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        return QPixmap::fromImage(image);
    }

    QHash<int, QPixmap> cache_;
};

}  // namespace

QIcon ApplicationIcon() {
    // The images live in a static library; this keeps the linker from dropping them.
    Q_INIT_RESOURCE(keldro);
    return QIcon(new KeldroIconEngine);
}
