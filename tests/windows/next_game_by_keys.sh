#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# A keyboard player's two games with the game from the zip, under Wine on a virtual display, by
# keys alone: the digits drop the blibs until the game is over, Return closes its box, then
# Ctrl+N and Space start the next game, whose clock shows its star over a column; no key ends up
# in the name.
#   next_game_by_keys.sh ZIP
# Exits 77, saying why, when the zip or a tool it needs is missing.
set -u
zip=${1:-}
. "$(dirname "${BASH_SOURCE[0]}")/game_test.sh"
windows_game_needs "$zip" zip Xvfb xdotool unzip import convert

wine_scratch
fail() {
    echo "FAIL: $*"
    exit 1
}
zip_game_on_display "$zip"
printf 'last,Ann\r\nAnn,30\r\n' >"$folder/hi.txt"
(cd "$folder" && exec "${norandom[@]}" "$wine" keldro.exe </dev/null >/dev/null 2>&1) &
shown Keldro || fail "the game opened no window"
sleep 1.5
wid=$(xdotool search --onlyvisible --name '^Keldro$' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$wid")"  # X Y WIDTH HEIGHT
menu=$((HEIGHT - 662))
pixel() {  # x y of the board -> RRGGBB
    import -window root "$work/shot.png" 2>/dev/null
    convert "$work/shot.png" -format "%[hex:p{$((X + $1)),$((Y + menu + $2))}]" info: | cut -c1-6
}
stars() {  # how many columns show the clock's star
    local c n=0
    import -window root "$work/shot.png" 2>/dev/null
    for c in 0 1 2 3; do
        [ "$(convert "$work/shot.png" -format "%[hex:p{$((X + 41 + 175 * c)),$((Y + menu + 341))}]" \
            info: | cut -c1-6)" = 0000FF ] && n=$((n + 1))
    done
    echo "$n"
}

# Before any draw the blib on display is a 0: fifteen in a column close it.
for c in 1 2 3 4; do
    for _ in $(seq 15); do
        xdotool key "$c"
        sleep 0.05
    done
done
shown "Game over" || fail "no Game over box after the last column closed"
sleep 0.5
xdotool key Return
for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^Game over$' >/dev/null 2>&1 || break
    sleep 0.1
done
sleep 0.5
[ "$(pixel 41 608)" = FF0000 ] || fail "the game is not over: bust bar 1 is $(pixel 41 608)"
xdotool key ctrl+n
sleep 0.7
[ "$(pixel 41 608)" = 00FF00 ] || fail "Ctrl+N set up no new game: bust bar 1 is $(pixel 41 608)"
xdotool key space
n=0
for _ in $(seq 50); do
    n=$(stars)
    [ "$n" -gt 0 ] && break
    sleep 0.2
done
[ "$n" -eq 1 ] || fail "Space after Ctrl+N started no game: $n stars over the columns"
[ "$(od -An -c "$folder/hi.txt")" = "$(printf 'last,Ann\r\nAnn,30\r\n' | od -An -c)" ] ||
    fail "hi.txt is $(od -An -c "$folder/hi.txt")"
echo "PASS: by keys alone, a game over, then Ctrl+N and Space start the next game"
