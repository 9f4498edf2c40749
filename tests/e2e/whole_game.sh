#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# Starts keldro under Xvfb in a fresh folder, plays a player's whole game with real mouse and
# key events, and checks what the window shows and what hi.txt holds afterwards.
set -u
exe=$(realpath "$1")
. "$(dirname "${BASH_SOURCE[0]}")/game_on_display.sh"
need_tools Xvfb xdotool import convert
start_game "$exe"

wid=$(window Keldro) || fail "the main window did not appear"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$wid")"  # X Y WIDTH HEIGHT
[ "$WIDTH" -eq 887 ] || fail "window width $WIDTH, expected 887"
menu=$((HEIGHT - 662))  # the board starts below the menu bar

pixel() {  # x y relative to the board -> RRGGBB
    import -window root "$work/shot.png" 2>/dev/null
    convert "$work/shot.png" -format "%[hex:p{$((X + $1)),$((Y + menu + $2))}]" info: | cut -c1-6
}
click() {  # x y relative to the board
    xdotool mousemove --window "$wid" "$1" $((menu + $2)) click 1
    sleep 0.05
}
# Waits up to 20 s for a point of the board to show a colour: the game draws in its own time,
# which on a busy machine may be long after the event was sent.
await_pixel() {  # x y RRGGBB message
    local seen
    for _ in $(seq 100); do
        seen=$(pixel "$1" "$2")
        [ "$seen" = "$3" ] && return 0
        sleep 0.2
    done
    fail "$4 (it is $seen)"
}
visible_windows() {
    xdotool search --onlyvisible --pid "$apid" 2>/dev/null | wc -l
}

await_pixel 41 608 00FF00 "bust bar of column 1 is not lime at start"

# Play as a new player: type the name and press Enter.
click 812 87
xdotool key --delay 30 ctrl+a BackSpace E v e Return
sleep 0.3
# Tab leaves the box for the button, so the arrows no longer end its editing.
xdotool key Tab
sleep 0.2

# Before any draw the blib on display is an aqua 0: five of them are a strike, fifteen close a column.
click 41 266
await_pixel 41 571 00FFFF "the dropped blib is not drawn aqua in column 1"
for c in 0 1 2 3; do
    for i in $(seq 15); do
        [ "$c" -eq 0 ] && [ "$i" -eq 15 ] && continue  # the first click above counted
        click $((41 + 175 * c)) 266
    done
done

box=$(window "Game over") || fail "no Game over box"
[ "$(cat "$work/hi.txt" | od -An -c | tr -d ' \n')" = "last,Ann\r\nAnn,30\r\n" ] ||
    fail "hi.txt changed before the Game over box was closed"
xdotool windowfocus --sync "$box" key Return
for _ in $(seq 100); do
    xdotool search --onlyvisible --name '^Game over$' >/dev/null 2>&1 || break
    sleep 0.2
done

for c in 0 1 2 3; do
    await_pixel $((41 + 175 * c)) 608 FF0000 "bust bar of column $((c + 1)) is not red"
    await_pixel $((41 + 175 * c)) 571 FFFFFF "column $((c + 1)) still shows a blib"
done

expected=$(printf 'last,Eve\r\nAnn,30\r\nEve,0\r\n' | od -An -c)
[ "$(od -An -c "$work/hi.txt")" = "$expected" ] || fail "hi.txt is $(od -An -c "$work/hi.txt")"
[ ! -e "$work/hi.tmp" ] || fail "hi.tmp left behind"

# Game > Exit: the game is saved, so no question; the program ends with exit code 0. The keys
# go to the menu once it is open.
xdotool windowfocus --sync "$wid"
windows=$(visible_windows)
click 20 $((-menu / 2))
for _ in $(seq 100); do
    [ "$(visible_windows)" -gt "$windows" ] && break
    sleep 0.2
done
[ "$(visible_windows)" -gt "$windows" ] || fail "the Game menu did not open"
xdotool key --delay 100 Down Down Down Return
for _ in $(seq 200); do kill -0 "$apid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$apid" 2>/dev/null && fail "Game > Exit did not end the program"
wait "$apid"
rc=$?
apid=""
[ "$rc" -eq 0 ] || fail "exit code $rc"
echo "PASS: a whole game played on a real display; hi.txt holds Eve's score"
