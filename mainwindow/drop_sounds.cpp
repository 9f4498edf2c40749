// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
#include "mainwindow/drop_sounds.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>

TSound SoundOf(const TDrop& drop) {
    if (drop.gameOver) {
        return TSound::End;
    }
    if (drop.outcome.closed) {
        return TSound::Closed;
    }
    if (drop.outcome.scored) {
        return TSound::Point;
    }
    // A column emptied without a point took a strike.
    if (drop.outcome.emptied) {
        return TSound::Strike;
    }
    return TSound::Drop;
}

DropSounds::DropSounds() : on_(ReadSoundsOn()) {}

void DropSounds::OnDrop(const TDrop& drop) {
    if (!on_) {
        return;
    }
    if (!output_) {
        output_ = MakeSoundOutput();
    }
    output_->Play(SoundOf(drop));
}

void DropSounds::SetOn(bool on) {
    on_ = on;
    WriteSoundsOn(on);
}

namespace {

const QString kSoundsKey = QStringLiteral("Sounds");

#ifdef Q_OS_WIN
// The registry, under the organisation's and the program's names, as desktop programs keep a
// remembered choice.
std::unique_ptr<QSettings> Settings() {
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("Keldro"), QStringLiteral("keldro"));
}
#else
// ~/.config/Keldro/keldro.conf, where QSettings keeps the organisation's and the program's
// choices; named here so that it is looked at before QSettings opens it. QSettings reads the file
// as it is made: a FIFO there would hold the start-up for ever, a device or a huge file would
// never end. Anything but a plain file of a settings file's size is left alone.
std::unique_ptr<QSettings> Settings() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty()) {
        return nullptr;  // no home to keep it in
    }
    const QString path = folder + QStringLiteral("/Keldro/keldro.conf");
    const QFileInfo file(path);
    constexpr qint64 kLargest = 64 * 1024;
    if (file.exists() && !(file.isFile() && file.size() <= kLargest)) {
        return nullptr;
    }
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}
#endif

}  // namespace

bool ReadSoundsOn() {
    const std::unique_ptr<QSettings> settings = Settings();
    if (!settings) {
        return true;
    }
    const QVariant on = settings->value(kSoundsKey);
    // Only a stored no turns them off; anything else is no choice made.
    if (on.typeId() == QMetaType::Bool) {
        return on.toBool();
    }
    return on.toString() != QLatin1String("false");
}

bool WriteSoundsOn(bool on) {
    const std::unique_ptr<QSettings> settings = Settings();
    if (!settings) {
        return false;
    }
    settings->setValue(kSoundsKey, on);
    settings->sync();
    return settings->status() == QSettings::NoError;
}
