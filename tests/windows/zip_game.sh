#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# The zip as a player unpacks it, under Wine on a virtual display: keldro.exe started in the
# unpacked folder, with nothing of the build machine on Wine's search path, opens its window,
# loads every DLL the zip holds, and reads the hi.txt beside it without a complaint; started in a
# folder without hi.txt, it says so in an error report titled by the program's name, keldro, not
# keldro.exe.
#   zip_game.sh ZIP
# Exits 77, saying why, when the zip or a tool it needs is missing.
set -u
zip=${1:-}
. "$(dirname "${BASH_SOURCE[0]}")/game_test.sh"
windows_game_needs "$zip" zip Xvfb xdotool unzip

wine_scratch
fail() {
    echo "FAIL: $*"
    exit 1
}

zip_game_on_display "$zip" --bare
[ -f "$folder/keldro.exe" ] && [ -f "$folder/hi.txt" ] || fail "the zip has no keldro.exe with hi.txt"

# Nothing of the build machine on the search path: the folder must hold all the program loads,
# and everything in it is loaded (Wine's loader tells each DLL it loads).
(cd "$folder" && WINEDEBUG=+loaddll exec "${norandom[@]}" "$wine" keldro.exe </dev/null >/dev/null 2>"$work/loads") &
game=$!
shown Keldro || fail "keldro.exe from the zip opened no window"
! shown keldro 3 || fail "keldro.exe complained at start-up in its own folder"
"$wineserver" -k >/dev/null 2>&1
wait "$game"
base=$(basename "$folder")
loaded=$(grep -o 'L"[^"]*"' "$work/loads" | tr '\\' / | tr -s / | grep -F "/$base/" |
    sed "s|.*/$base/||; s|\"\$||" | grep -i '\.dll$' | sort -u)
shipped=$(cd "$folder" && find . -name '*.dll' | sed 's|^\./||' | sort)
[ "$loaded" = "$shipped" ] ||
    fail "the zip's DLLs and those loaded differ: $(diff <(echo "$shipped") <(echo "$loaded") | tr '\n' ' ')"

mkdir "$work/empty"
(cd "$work/empty" && exec "${norandom[@]}" "$wine" "$folder/keldro.exe" </dev/null >/dev/null 2>&1) &
game=$!
shown keldro || fail "no error report titled keldro for the missing hi.txt"
"$wineserver" -k >/dev/null 2>&1
wait "$game"
echo "PASS: the unpacked zip runs as it is; the error report is titled keldro"
