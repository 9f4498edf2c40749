#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# What Narrator or NVDA would be handed during a game on Windows. Wine's UIAutomationCore.dll has
# no UiaRaiseNotificationEvent, so a stand-in that writes down each call takes its place in a
# fresh prefix; client.exe then does what a screen reader does first, and the game from the zip
# is played by keys on a virtual display. Every message must arrive once, in the order and the
# words the Linux game says them, raised on the main window with the kind and processing that
# queue it behind what is being said.
#   uia_game.sh ZIP STANDIN_DLL CLIENT_EXE
# Exits 77, saying why, when the zip or a tool it needs is missing.
set -u
zip=${1:-}
standin=${2:-}
client=${3:-}
. "$(dirname "${BASH_SOURCE[0]}")/game_test.sh"
windows_game_needs "$zip" zip Xvfb xdotool unzip
[ -f "$standin" ] && [ -f "$client" ] || skip "the stand-in or the client is not built"

wine_scratch
calls=$work/calls.txt
fail() {
    echo "FAIL: $*"
    if [ -f "$calls" ]; then
        echo "calls recorded:"
        cat "$calls"
    fi
    exit 1
}

zip_game_on_display "$zip"
[ -f "$folder/keldro.exe" ] || fail "the zip has no keldro.exe"
# A best no game here reaches: game over asks nothing more.
printf 'last,Ann\r\nAnn,9999\r\n' >"$folder/hi.txt"
# Where Windows has it: Qt loads it from the system folder only; the game takes the one loaded.
cp "$standin" "$WINEPREFIX/drive_c/windows/system32/UIAutomationCore.dll"
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;uiautomationcore=n"
export KELDRO_UIA_LOG="Z:$calls"
: >"$calls"

# The screen reader runs before the game starts: Wine shows a program the flag as it stood when
# the program first read it.
"${norandom[@]}" "$wine" "$client" --screen-reader on </dev/null >/dev/null 2>&1 ||
    fail "client.exe could not set the screen reader flag"
(cd "$folder" && exec "${norandom[@]}" "$wine" keldro.exe </dev/null >/dev/null 2>&1) &
game=$!
window=$("${norandom[@]}" "$wine" "$client" Keldro </dev/null 2>/dev/null | tr -d '\r') ||
    fail "client.exe found no Keldro window, or it did not answer"
[ -n "$window" ] || fail "client.exe gave no window handle"
window=$(printf '%016X' "0x$window")

said=0  # notifications checked so far
notifications() { grep -c '^notify ' "$calls"; }
# The next notification's text, waiting up to $1 s; checks how it was raised.
next() {
    local line head
    for _ in $(seq $((${1:-10} * 20))); do
        [ "$(notifications)" -gt "$said" ] && break
        sleep 0.05
    done
    line=$(grep '^notify ' "$calls" | sed -n "$((said + 1))p")
    [ -n "$line" ] || fail "notification $((said + 1)) did not come"
    said=$((said + 1))
    head=${line%%$'\t'*}
    # NotificationKind_Other, NotificationProcessing_All: spoken after what is being said, and
    # none dropped for a later one.
    [ "$head" = "notify $window 4 2 Keldro" ] ||
        fail "notification $said was raised as '$head', not on window $window as kind 4, processing 2, activity Keldro"
    text=${line#*$'\t'}
}
expect() {  # text
    next
    [ "$text" = "$1" ] || fail "notification $said said '$text', not '$1'"
}
quiet() {  # nothing more is said meanwhile
    sleep "${1:-0.5}"
    [ "$(notifications)" -eq "$said" ] || fail "more was said than was done: $(notifications) notifications, $said expected"
}

expect "Turns of 4 seconds for a screen reader, Settings, Time interval changes them. Keys Space starts and pauses, 1 to 4 drop the blib, F5 tells the board, F1 all keys"
quiet
wid=$(xdotool search --onlyvisible --name '^Keldro$' | head -n 1)
[ -n "$wid" ] || fail "the window is not shown"
xdotool windowfocus --sync "$wid" 2>/dev/null

# Before the first draw the blib on display is a 0: every fifth in a column is a strike, the
# third strike closes it; with the clock stopped each is said at once.
for c in 1 2 3; do
    for s in 1 2 3; do
        xdotool key --delay 60 $c $c $c $c $c
        if [ "$s" -lt 3 ]; then
            expect "Strike $s in column $c"
        else
            expect "Column $c closed"
        fi
        quiet 0.2
    done
done

# Space starts the clock; each draw can only head for column 4, and each key 4 drops it there
# at once: the next draw comes with what the drop did, until the column closes.
xdotool key space
next
[[ $text =~ ^([0-9]+\ to\ 4)\.\ Running$ ]] || fail "the first draw was said as '$text'"
# F6 says the draw again; a pause is said, and the resumed state with the next draw.
xdotool key F6
expect "${BASH_REMATCH[1]}"
xdotool key space
expect "Paused"
quiet
xdotool key space 4
next
# The first blib in column 4 did nothing to say.
[[ $text =~ ^[0-9]+\ to\ 4\.\ Running$ ]] || fail "the first draw after Resume was said as '$text'"
score=0
strikes=0
box=""
game_over() {
    box=$(xdotool search --onlyvisible --name '^Game over$' 2>/dev/null | head -n 1)
    [ -n "$box" ]
}
for _ in $(seq 200); do
    xdotool key 4
    # The drop that closes the last column draws nothing: its result waits behind the box.
    for _ in $(seq 100); do
        if [ "$(notifications)" -gt "$said" ] || game_over; then break; fi
        sleep 0.05
    done
    [ -z "$box" ] || break
    next 1
    if [[ $text =~ ^[0-9]+\ to\ 4$ ]]; then
        continue
    elif [[ $text =~ ^[0-9]+\ to\ 4\.\ Point\ in\ column\ 4,\ score\ ([0-9]+)$ ]]; then
        [ "${BASH_REMATCH[1]}" -gt "$score" ] || fail "the score went from $score to ${BASH_REMATCH[1]}"
        score=${BASH_REMATCH[1]}
    elif [[ $text =~ ^[0-9]+\ to\ 4\.\ Strike\ ([12])\ in\ column\ 4$ ]]; then
        strikes=$((strikes + 1))
        [ "${BASH_REMATCH[1]}" -eq "$strikes" ] || fail "strike ${BASH_REMATCH[1]} said after $((strikes - 1))"
    else
        fail "a drop into column 4 was said as '$text'"
    fi
done
[ -n "$box" ] || fail "no Game over box after 200 drops; last said: '$text'"
quiet
[ "$strikes" -eq 2 ] || fail "the game ended after $strikes strikes in column 4"

# Said with the score once the box is closed.
xdotool windowfocus --sync "$box" 2>/dev/null
xdotool key Return
expect "Column 4 closed. Game over, score $score, best 9999. For a new game, Game, New, or Control N"
quiet

hosts=$(grep -c "^host $window\$" "$calls")
frees=$(grep -c "^free $window\$" "$calls")
[ "$hosts" -ge "$said" ] || fail "$said notifications but $hosts providers made for the window"
[ "$frees" -eq "$hosts" ] || fail "$hosts providers made for the window, $frees released"
{
    "$wineserver" -k
    wait "$game"
} >/dev/null 2>&1
echo "PASS: $said notifications, each once and in order, raised on window $window as kind Other, processing All"
