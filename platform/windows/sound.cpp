// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The sounds on Windows: the system's own PlaySound, from the WAV bytes in the program's
// resources. winmm.dll is loaded at the first sound, so a game that plays none never loads it.
// PlaySound with SND_ASYNC returns at once and plays on a thread of the system's; a sound cuts
// off the one still playing.
#include <QFile>
#include <QByteArray>
#include <array>

#include "platform/sound.h"
#include "platform/win32.h"

#include <mmsystem.h>  // after windows.h, which the lean form leaves it out of

namespace {

class PlaySoundOutput : public TSoundOutput {
public:
    void Play(TSound sound) override {
        if (!loaded_) {
            Load();
        }
        const QByteArray& wav = wavs_[static_cast<int>(sound)];
        if (!playSound_ || wav.isEmpty()) {
            return;
        }
        // The bytes stay where they are for the program's life, as SND_MEMORY asks of them.
        playSound_(reinterpret_cast<LPCWSTR>(wav.constData()), nullptr,
                   SND_MEMORY | SND_ASYNC | SND_NODEFAULT);
    }

private:
    using PlaySoundFn = BOOL(WINAPI*)(LPCWSTR, HMODULE, DWORD);

    void Load() {
        loaded_ = true;
        if (HMODULE winmm = LoadLibraryW(L"winmm.dll")) {
            playSound_ = reinterpret_cast<PlaySoundFn>(
                reinterpret_cast<void*>(GetProcAddress(winmm, "PlaySoundW")));
        }
        for (int i = 0; i < kSoundCount; ++i) {
            QFile file(SoundResource(static_cast<TSound>(i)));
            if (file.open(QIODevice::ReadOnly)) {
                wavs_[i] = file.readAll();
            }
        }
    }

    bool loaded_ = false;
    PlaySoundFn playSound_ = nullptr;
    std::array<QByteArray, kSoundCount> wavs_;
};

}  // namespace

std::unique_ptr<TSoundOutput> SystemSoundOutput() {
    return std::make_unique<PlaySoundOutput>();
}
