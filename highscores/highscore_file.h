// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The game's two operations on hi.txt, over the plain store: they put results into the main
// window's boxes and message boxes. Failures are thrown to the calling handler's guard.
#pragma once

#include <QString>
#include <cstdint>
#include <string>

// Names are the bytes hi.txt holds, so a name that is not UTF-8 comes back as it was.

// Best score of `name`; an empty name becomes the last player.
void ReadHighscore(std::string& name, std::int32_t& score);

// Records `score` for `name`, shows the stored best in edHighscore, sets `saved`.
void SaveHighscore(const std::string& name, std::int32_t score, bool& saved);

// Names and hi.txt bytes meet here: names are UTF-8.
std::string ToBytes(const QString& text);
QString FromBytes(const std::string& bytes);
