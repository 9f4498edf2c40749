// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// Colours as the game stores them: RGB packed as 0x00BBGGRR, plus one system colour.
#pragma once

#include <cstdint>

using TColor = std::uint32_t;

constexpr TColor RGBToColor(unsigned r, unsigned g, unsigned b) {
    return TColor(r & 0xFF) | (TColor(g & 0xFF) << 8) | (TColor(b & 0xFF) << 16);
}
constexpr unsigned Red(TColor c) {
    return c & 0xFF;
}
constexpr unsigned Green(TColor c) {
    return (c >> 8) & 0xFF;
}
constexpr unsigned Blue(TColor c) {
    return (c >> 16) & 0xFF;
}

constexpr TColor clBlack = RGBToColor(0, 0, 0);
constexpr TColor clWhite = RGBToColor(255, 255, 255);
constexpr TColor clAqua = RGBToColor(0, 255, 255);
constexpr TColor clLightBlue = RGBToColor(128, 128, 255);
constexpr TColor clBlue = RGBToColor(0, 0, 255);
constexpr TColor clGreen = RGBToColor(0, 128, 0);
constexpr TColor clLime = RGBToColor(0, 255, 0);
constexpr TColor clYellow = RGBToColor(255, 255, 0);
constexpr TColor clOrange = RGBToColor(255, 128, 0);
constexpr TColor clRed = RGBToColor(255, 0, 0);
constexpr TColor clFuchsia = RGBToColor(255, 0, 255);
constexpr TColor clSilver = RGBToColor(192, 192, 192);
constexpr TColor clCream = RGBToColor(255, 251, 240);
// The window's background colour; resolved from the widget's palette when painted.
constexpr TColor clForm = 0x8000000F;

constexpr bool IsSystemColor(TColor c) {
    return (c & 0xFF000000u) != 0;
}
