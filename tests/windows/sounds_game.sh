#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# The sounds of the Windows game from the zip, under Wine, played through Wine's PulseAudio
# driver into a null sink and recorded there as tests/e2e/sounds.py records the Linux game's:
# each kind of sound heard on time and told apart, none unasked or with the sounds off, and
# Settings > Sounds kept in the registry of the prefix.
#   sounds_game.sh ZIP SOUNDS_DIR
# Exits 77, saying why, when the zip or a tool it needs is missing.
set -u
zip=${1:-}
sounds=${2:?usage: sounds_game.sh ZIP SOUNDS_DIR}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/game_test.sh"
windows_game_needs "$zip" zip Xvfb xdotool unzip import pulseaudio parec

wine_scratch
"${norandom[@]}" "$wine" wineboot --init </dev/null >/dev/null 2>&1 || { echo "FAIL: wineboot failed"; exit 1; }
unzip -q "$zip" -d "$work/unpacked" || { echo "FAIL: cannot unpack $zip"; exit 1; }
folder=$(find "$work/unpacked" -mindepth 1 -maxdepth 1 -type d | head -n 1)
[ -f "$folder/keldro.exe" ] || { echo "FAIL: the zip has no keldro.exe"; exit 1; }
KELDRO_SOUNDS_WINE="${norandom[*]} $wine" bash "$here/../e2e/sounds.sh" "$folder/keldro.exe" \
    "$sounds" heard
