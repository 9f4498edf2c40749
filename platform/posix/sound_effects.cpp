// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The module keldro-sound.so: the game's sounds through Qt Multimedia's QSoundEffect, which plays
// them through PulseAudio or PipeWire. Loaded by platform/posix/sound.cpp at the first sound and
// used on its thread only.
#include <QSoundEffect>
#include <QUrl>
#include <array>
#include <memory>

#include "platform/sound.h"

namespace {

class Effects : public TSoundOutput {
public:
    explicit Effects(const QString* resources) {
        for (int i = 0; i < kSoundCount; ++i) {
            effects_[i] = std::make_unique<QSoundEffect>();
            effects_[i]->setSource(QUrl(QStringLiteral("qrc") + resources[i]));
        }
    }

    // Without a sound device or server QSoundEffect plays nothing; nothing here waits for it.
    void Play(TSound sound) override { effects_[static_cast<int>(sound)]->play(); }

private:
    std::array<std::unique_ptr<QSoundEffect>, kSoundCount> effects_;
};

}  // namespace

extern "C" Q_DECL_EXPORT TSoundOutput* KeldroSoundEffects(const QString* resources, int count) {
    if (count != kSoundCount) {
        return nullptr;  // a module of another build
    }
    return new Effects(resources);
}
