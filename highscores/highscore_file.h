// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The game's two operations on hi.txt, over the plain store: they return what they found, and the
// main window shows it. Failures are thrown to the calling handler's guard.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/dialogs.h"

// Names are the bytes hi.txt holds, so a name that is not UTF-8 comes back as it was.

// Best score of `name`; an empty name becomes the last player.
std::int32_t ReadHighscore(std::string& name);

// What a save found: the player's stored best, when the player has a line, and a message for
// the player when the score could not be added.
struct SavedScore {
    std::optional<std::int32_t> best;
    std::optional<MessageRequest> message;
};
// Records `score` for `name`.
SavedScore SaveHighscore(const std::string& name, std::int32_t score);

// Names and hi.txt bytes meet here: names are UTF-8, and a name that is not is read in the
// system's 8-bit encoding (Windows' ANSI code page); a name shown unchanged keeps its bytes.
std::string ToBytes(const QString& text);
QString FromBytes(const std::string& bytes);
