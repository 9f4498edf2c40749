// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
#include "platform/sound.h"

QString SoundResource(TSound sound) {
    // The enum's value is the index, so the names must keep TSound's order: Strike is 2 and gives
    // ":/sounds/strike.wav".
    static const char* const kNames[kSoundCount] = {"drop", "point", "strike", "closed", "end"};
    return QStringLiteral(":/sounds/%1.wav").arg(QLatin1String(kNames[static_cast<int>(sound)]));
}

namespace {
SoundOutputMaker maker = &SystemSoundOutput;
}  // namespace

void SetSoundOutputMaker(SoundOutputMaker m) {
    // Null puts the system's service back, so MakeSoundOutput always has a function to call.
    maker = m ? m : &SystemSoundOutput;
}

std::unique_ptr<TSoundOutput> MakeSoundOutput() {
    return maker();
}
