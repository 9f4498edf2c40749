// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The game's five sounds and the system's sound service that plays them. Nothing of the sound
// service is loaded or started before the first sound: a game that plays none pays nothing.
#pragma once

#include <QString>
#include <memory>

enum class TSound { Drop, Point, Strike, Closed, End };
constexpr int kSoundCount = 5;

// The sound's WAV file among the program's resources, ":/sounds/drop.wav" and so on.
QString SoundResource(TSound sound);

class TSoundOutput {
public:
    virtual ~TSoundOutput() = default;
    // Starts the sound and returns at once. Without a sound device, or when the sound service
    // fails, nothing sounds and nothing is said.
    virtual void Play(TSound sound) = 0;
};

// The system's sound service: on Linux Qt Multimedia, loaded on a thread of its own at the first
// sound; on Windows the system's PlaySound.
std::unique_ptr<TSoundOutput> SystemSoundOutput();

// Where the game's sounds go; the system's service unless a test put its own maker in place.
using SoundOutputMaker = std::unique_ptr<TSoundOutput> (*)();
void SetSoundOutputMaker(SoundOutputMaker maker);
std::unique_ptr<TSoundOutput> MakeSoundOutput();
