#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# On Windows the game asks the system's screen reader flag, not whether a UI Automation client
# came: with a client that is no screen reader the game says nothing, whatever keys are pressed;
# with the flag set, as a screen reader sets it, the game introduces itself with the turn a screen
# reader gets and says what happens. The stand-in UIAutomationCore.dll writes down what would be
# said (see uia_game.sh).
#   screen_reader_flag.sh ZIP STANDIN_DLL CLIENT_EXE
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

zip_game_on_display "$zip" --bare
[ -f "$folder/keldro.exe" ] || fail "the zip has no keldro.exe"
printf 'last,Ann\r\nAnn,9999\r\n' >"$folder/hi.txt"
cp "$standin" "$WINEPREFIX/drive_c/windows/system32/UIAutomationCore.dll"
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;uiautomationcore=n"
export KELDRO_UIA_LOG="Z:$calls"
: >"$calls"
notifications() { grep -c '^notify ' "$calls"; }

play() {  # client's options: starts the game and has the client ask its window
    (cd "$folder" && exec "${norandom[@]}" "$wine" keldro.exe </dev/null >/dev/null 2>&1) &
    game=$!
    "${norandom[@]}" "$wine" "$client" Keldro "$@" </dev/null >/dev/null 2>&1 ||
        fail "client.exe found no Keldro window, or it did not answer"
    wid=$(xdotool search --onlyvisible --name '^Keldro$' | head -n 1)
    [ -n "$wid" ] || fail "the window is not shown"
    xdotool windowfocus --sync "$wid" 2>/dev/null
}
end_game() {
    xdotool key --delay 100 ctrl+q
    for _ in $(seq 100); do
        kill -0 "$game" 2>/dev/null || return 0
        sleep 0.1
    done
    fail "the game did not end on Control+Q"
}

# A UI Automation client that is no screen reader: keys that speak to a screen reader's player,
# and five drops before the first draw, a strike said at once with the clock stopped. None of it
# is said.
play --no-screen-reader
sleep 1
xdotool key --delay 100 F6 F5 1 1 1 1 1
sleep 2
[ "$(notifications)" -eq 0 ] || fail "with no screen reader the game said $(notifications) messages"
end_game

# With the flag set, as a screen reader sets it: the game takes the turn a screen reader gets and
# says so, then says the strike. (Wine shows a program the flag as it stood when the program first
# read it, so the flag is set before the game starts; Windows also tells a running game.)
"${norandom[@]}" "$wine" "$client" --screen-reader on </dev/null >/dev/null 2>&1 ||
    fail "client.exe could not set the screen reader flag"
play
for _ in $(seq 100); do
    [ "$(notifications)" -gt 0 ] && break
    sleep 0.1
done
said() { grep '^notify ' "$calls" | sed -n "$1p" | cut -f2-; }
[ "$(said 1)" = "Turns of 4 seconds for a screen reader, Settings, Time interval changes them. Keys Space starts and pauses, 1 to 4 drop the blib, F5 tells the board, F1 all keys" ] ||
    fail "with a screen reader the game first said '$(said 1)'"
xdotool key --delay 100 1 1 1 1 1
for _ in $(seq 50); do
    [ "$(notifications)" -gt 1 ] && break
    sleep 0.1
done
[ "$(said 2)" = "Strike 1 in column 1" ] || fail "the strike was said as '$(said 2)'"
end_game
"$wineserver" -k >/dev/null 2>&1
echo "PASS: nothing said for a client that is no screen reader; all said with the screen reader's flag"
