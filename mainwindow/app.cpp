// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
#include "mainwindow/app.h"

#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <iterator>

#include "build_info.h"
#include "mainwindow/keldro.h"

void CreateWindows() {
    new TfKeldro;
}

void DestroyWindows() {
    delete fKeldro;  // and the high-score dialog with it, if it was made
    fKeldro = nullptr;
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
