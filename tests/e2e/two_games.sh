#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# Two real games in one folder, of two new players, both played to "Game over" with real mouse
# events; their boxes are closed one right after the other, so the two saves meet. A preloaded
# shim (slow_save.cpp) holds each rename back, so the second save begins while the first has
# yet to rename: both scores must land, and neither game may report an error.
#   two_games.sh KELDRO SHIM
set -u
exe=$(realpath "$1")
shim=$(realpath "$2")
. "$(dirname "${BASH_SOURCE[0]}")/game_on_display.sh"
need_tools Xvfb xdotool dbus-daemon

work=$(mktemp -d)
start_xvfb || fail "no virtual display"
start_session_bus || fail "no session bus"
printf 'last,Ann\r\nAnn,30\r\n' >"$work/hi.txt"
log=$work/saves.log
pids=()
stop_games() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    stop_game
}
trap stop_games EXIT
# Each X client's windows share the high bits of their ids: so a box is told to its game.
client() { echo $(($1 / 2097152)); }
window_of() {  # game's window (or "" for a new game window), title: prints its visible window
    local id
    for _ in $(seq 300); do  # a busy machine may take long to start a game
        for id in $(xdotool search --onlyvisible --name "^$2\$" 2>/dev/null); do
            if [ -z "$1" ]; then
                [[ " ${wids[*]-} " == *" $id "* ]] || { echo "$id"; return 0; }
            elif [ "$(client "$id")" = "$(client "$1")" ]; then
                echo "$id"
                return 0
            fi
        done
        sleep 0.1
    done
    return 1
}

wids=()
for _ in 1 2; do
    # A game built with AddressSanitizer wants its runtime first; the shim comes before it.
    (cd "$work" && exec env QT_QPA_PLATFORM=xcb LD_PRELOAD="$shim" KELDRO_SLOW_LOG="$log" \
        KELDRO_SLOW_RENAME_MS=800 \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" "$exe") &
    pids+=($!)
    wid=$(window_of "" Keldro) || fail "the window of a game did not appear"
    wids+=("$wid")
done

play() {  # game's window, name: a new player's whole game, up to its Game over box
    local wid=$1 box
    xdotool windowmove --sync "$wid" 0 0 windowraise "$wid" windowfocus --sync "$wid"
    sleep 0.3
    eval "$(xdotool getwindowgeometry --shell "$wid")"  # HEIGHT
    local menu=$((HEIGHT - 662))
    click() { xdotool mousemove --window "$wid" "$1" $((menu + $2)) click 1; sleep 0.05; }
    click 812 87
    xdotool key --delay 30 ctrl+a BackSpace $(echo "$2" | sed 's/./& /g') Return
    sleep 0.3
    xdotool key Tab
    sleep 0.2
    # Before any draw the blib is an aqua 0: fifteen of them close a column.
    for c in 0 1 2 3; do
        for _ in $(seq 15); do click $((41 + 175 * c)) 266; done
    done
    box=$(window_of "$wid" "Game over") || fail "no Game over box in the game of $2"
    # Out of the way of the other game's clicks, the box beside the board.
    xdotool windowunmap --sync "$wid" windowmove --sync "$box" 900 600
}

play "${wids[0]}" Eve
play "${wids[1]}" Fay
[ "$(od -An -c "$work/hi.txt")" = "$(printf 'last,Ann\r\nAnn,30\r\n' | od -An -c)" ] ||
    fail "hi.txt changed before a Game over box was closed"

# Both boxes closed, one right after the other.
: >"$log"
for wid in "${wids[@]}"; do
    box=$(window_of "$wid" "Game over") || fail "a Game over box is gone"
    xdotool windowfocus --sync "$box" key Return
done
sleep 3

# Whatever a game reported would be a box titled with the program's name.
if id=$(xdotool search --onlyvisible --name '^keldro$' 2>/dev/null | head -n 1) && [ -n "$id" ]; then
    fail "a game reported an error"
fi

# The saves met: the second tried the lock before the first had renamed.
first=$(awk '$2 == "renamed" { print $1; exit }' "$log")
second=$(awk -v first="$first" '$1 != first && $2 == "lock" { print $3; exit }' "$log")
renamed=$(awk -v first="$first" '$1 == first && $2 == "renamed" { print $3; exit }' "$log")
[ -n "$first" ] && [ -n "$second" ] && [ -n "$renamed" ] || fail "a save is missing: $(cat "$log")"
[ "$second" -lt "$renamed" ] || fail "the saves did not meet: $(cat "$log")"

table=$(od -An -c "$work/hi.txt")
for expected in 'last,Fay\r\nAnn,30\r\nEve,0\r\nFay,0\r\n' 'last,Eve\r\nAnn,30\r\nFay,0\r\nEve,0\r\n'; do
    [ "$table" = "$(printf "$expected" | od -An -c)" ] && break
    expected=
done
[ -n "$expected" ] || fail "a score was lost: hi.txt is $table"
[ ! -e "$work/hi.tmp" ] || fail "hi.tmp left behind"
echo "PASS: two games ending together in one folder both saved; hi.txt is $(printf "$expected" | tr -d '\r' | tr '\n' ' ')"
