#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# A keyboard player's two games under a window manager (openbox on Xvfb), by keys alone: the
# digits drop the blibs until the game is over, Return closes its box, then Ctrl+N and Space
# start the next game, whose clock shows its star over a column. No key may end up in the name.
set -u
exe=$(realpath "$1")
. "$(dirname "${BASH_SOURCE[0]}")/game_on_display.sh"
need_tools Xvfb openbox xdotool xprop import convert dbus-daemon
work=$(mktemp -d)
start_xvfb || fail "no virtual display"
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null; stop_game' EXIT
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
start_session_bus || fail "no session bus"
printf 'last,Ann\r\nAnn,30\r\n' >"$work/hi.txt"
(cd "$work" && exec env QT_QPA_PLATFORM=xcb "$exe") &
apid=$!

wid=$(window Keldro) || fail "the main window did not appear"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$wid")"  # WIDTH HEIGHT
menu=$((HEIGHT - 662))
[ "$(xdotool getactivewindow 2>/dev/null)" = "$wid" ] || fail "the game's window is not active"
pixel() {  # x y of the board -> RRGGBB, in the window as it is drawn now
    import -window "$wid" "$work/shot.png" 2>/dev/null
    convert "$work/shot.png" -format "%[hex:p{$1,$((menu + $2))}]" info: | cut -c1-6
}
stars() {  # how many columns show the clock's star
    local c n=0
    import -window "$wid" "$work/shot.png" 2>/dev/null
    for c in 0 1 2 3; do
        [ "$(convert "$work/shot.png" -format "%[hex:p{$((41 + 175 * c)),$((menu + 341))}]" \
            info: | cut -c1-6)" = 0000FF ] && n=$((n + 1))
    done
    echo "$n"
}

# Before any draw the blib on display is a 0: fifteen in a column close it.
for c in 1 2 3 4; do
    for _ in $(seq 15); do
        xdotool key "$c"
        sleep 0.03
    done
done
box=$(window "Game over") || fail "no Game over box after the last column closed"
sleep 0.5
[ "$(xdotool getactivewindow 2>/dev/null)" = "$box" ] || fail "the Game over box has no focus"
xdotool key Return
for _ in $(seq 100); do
    xdotool search --onlyvisible --name '^Game over$' >/dev/null 2>&1 || break
    sleep 0.1
done
sleep 0.5
[ "$(pixel 41 608)" = FF0000 ] || fail "the game is not over: bust bar 1 is $(pixel 41 608)"

xdotool key ctrl+n
sleep 0.5
[ "$(pixel 41 608)" = 00FF00 ] || fail "Ctrl+N set up no new game: bust bar 1 is $(pixel 41 608)"
[ "$(stars)" -eq 0 ] || fail "a star shows before the new game was started"
xdotool key space
n=0
for _ in $(seq 50); do
    n=$(stars)
    [ "$n" -gt 0 ] && break
    sleep 0.2
done
[ "$n" -eq 1 ] || fail "Space after Ctrl+N started no game: $n stars over the columns"
expected=$(printf 'last,Ann\r\nAnn,30\r\n' | od -An -c)
[ "$(od -An -c "$work/hi.txt")" = "$expected" ] || fail "a key went into the name: hi.txt is $(od -An -c "$work/hi.txt")"
echo "PASS: by keys alone, a game over, then Ctrl+N and Space start the next game"
