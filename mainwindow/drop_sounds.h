// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The sounds of the game: a listener to what the game reports, which answers each drop with the
// one sound that says what it did. It keeps no state of the game; the one thing it holds is
// whether sounds are on (Settings > Sounds), remembered between runs.
#pragma once

#include <memory>

#include "game/game.h"
#include "platform/sound.h"

// The one sound a drop makes: the game's end, else a closed column, a strike, a point, or the
// soft sound of a drop that only adds up. A drop never makes two.
TSound SoundOf(const TDrop& drop);

// Subscribed to the game once, as the window is built.
class DropSounds : public TGameListener {
public:
    // Sounds on or off as last chosen; nothing of the sound service starts yet.
    DropSounds();

    // A drop happened; its report tells whether it ended the game.
    void OnDrop(const TDrop& drop) override;

    bool On() const { return on_; }
    // Turns the sounds on or off and remembers it; a setting that cannot be written is
    // forgotten at the end of the run, and nothing is said.
    void SetOn(bool on);

private:
    bool on_ = true;
    std::unique_ptr<TSoundOutput> output_;  // made at the first sound
};

// Whether sounds are on, as remembered: on when nothing is, or what is cannot be read.
bool ReadSoundsOn();
// Remembers it; false when it could not be written.
bool WriteSoundsOn(bool on);
