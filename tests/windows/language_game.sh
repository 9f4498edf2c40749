#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# The game from the zip on a German Windows (Wine with a German locale), compared with the
# catalogue: its error report for a missing table, its window still titled Keldro, what a screen
# reader is told first and on each strike (through the stand-in UI Automation of uia_game.sh),
# and the game-over box, its caption in German, once every column is closed; then the table is
# what the English game writes.
#   language_game.sh ZIP STANDIN_DLL CLIENT_EXE CATALOGUE
# Exits 77, saying why, when the zip or a tool it needs is missing.
set -u
zip=${1:-}
standin=${2:-}
client=${3:-}
catalogue=${4:-}
. "$(dirname "${BASH_SOURCE[0]}")/game_test.sh"
windows_game_needs "$zip" zip Xvfb xdotool unzip python3
[ -f "$standin" ] && [ -f "$client" ] || skip "the stand-in or the client is not built"
[ -f "$catalogue" ] || skip "no catalogue at '$catalogue'"

# A German Windows: Wine takes the user's language and locale from these.
export LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8
unset LANGUAGE LC_MESSAGES
wine_scratch
calls=$work/calls.txt
fail() {
    echo "FAIL: $*"
    [ -f "$calls" ] && { echo "calls recorded:"; grep '^notify ' "$calls"; }
    exit 1
}
# The catalogue's translation of a source text, with %1, %2 ... filled in.
tr_() {  # context source [args...]
    python3 - "$catalogue" "$@" <<'PY'
import re, sys, xml.etree.ElementTree as ET
path, context, source, *args = sys.argv[1:]
for c in ET.parse(path).getroot().iter("context"):
    if c.findtext("name") != context:
        continue
    for m in c.iter("message"):
        if m.findtext("source") == source:
            text = m.findtext("translation")
            print(re.sub(r"%([1-9])", lambda g: args[int(g.group(1)) - 1], text))
            sys.exit(0)
sys.exit("no entry %s %r" % (context, source))
PY
}

start_xvfb || fail "Xvfb did not start"
xpid=$XVFB_PID
"${norandom[@]}" "$wine" wineboot --init </dev/null >/dev/null 2>&1 || fail "wineboot failed"
add_windows_fonts
unzip -q "$zip" -d "$work/unpacked" || fail "cannot unpack $zip"
folder=$(find "$work/unpacked" -mindepth 1 -maxdepth 1 -type d | head -n 1)
[ -f "$folder/keldro.exe" ] || fail "the zip has no keldro.exe"

# No table: the error report, titled by the program's name in every language.
mkdir "$work/empty"
(cd "$work/empty" && exec "${norandom[@]}" "$wine" "$folder/keldro.exe" </dev/null >/dev/null 2>&1) &
game=$!
shown keldro || fail "no error report titled keldro for the missing hi.txt"
"$wineserver" -k >/dev/null 2>&1
wait "$game"

printf 'last,Ann\r\nAnn,30\r\n' >"$folder/hi.txt"
cp "$standin" "$WINEPREFIX/drive_c/windows/system32/UIAutomationCore.dll"
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;uiautomationcore=n"
export KELDRO_UIA_LOG="Z:$calls"
: >"$calls"
# The screen reader runs before the game starts, as in uia_game.sh.
"${norandom[@]}" "$wine" "$client" --screen-reader on </dev/null >/dev/null 2>&1 ||
    fail "client.exe could not set the screen reader flag"
(cd "$folder" && exec "${norandom[@]}" "$wine" keldro.exe </dev/null >/dev/null 2>&1) &
game=$!
"${norandom[@]}" "$wine" "$client" Keldro </dev/null >/dev/null 2>&1 ||
    fail "client.exe found no window titled Keldro"

said=0
next() {  # the next notification's text, within 10 s
    local line
    for _ in $(seq 200); do
        [ "$(grep -c '^notify ' "$calls")" -gt "$said" ] && break
        sleep 0.05
    done
    line=$(grep '^notify ' "$calls" | sed -n "$((said + 1))p")
    [ -n "$line" ] || fail "notification $((said + 1)) did not come"
    said=$((said + 1))
    text=${line#*$'\t'}
}
expect() {
    next
    [ "$text" = "$1" ] || fail "notification $said said '$text', the catalogue '$1'"
}
expect "$(tr_ board_text 'Turns of %1 seconds for a screen reader, Settings, Time interval changes them. ' 4)$(
    tr_ board_text 'Keys Space starts and pauses, 1 to %1 drop the blib, F5 tells the board, F1 all keys' 4)"
wid=$(xdotool search --onlyvisible --name '^Keldro$' | head -n 1)
[ -n "$wid" ] || fail "the window is not titled Keldro"
xdotool windowfocus --sync "$wid" 2>/dev/null

# Before the first draw the blib on display is a 0: every fifth in a column is a strike, the
# third closes the column, and the fourth column closed ends the game.
for c in 1 2 3 4; do
    for s in 1 2 3; do
        xdotool key --delay 60 $c $c $c $c $c
        if [ "$s" -lt 3 ]; then
            expect "$(tr_ board_text 'Strike %1 in column %2' "$s" "$c")"
        elif [ "$c" -lt 4 ]; then
            expect "$(tr_ board_text 'Column %1 closed' "$c")"
        fi
    done
done
over=$(tr_ TfKeldro 'Game over')
shown "$over" || fail "no box titled '$over' after the last column closed"
box=$(xdotool search --onlyvisible --name "^$over\$" | head -n 1)
xdotool windowfocus --sync "$box" 2>/dev/null
xdotool key Return
for _ in $(seq 100); do
    shown "$over" 1 || break
done
# What the English game writes after a game of no points.
printf 'last,Ann\r\nAnn,30\r\n' >"$work/expected"
cmp -s "$folder/hi.txt" "$work/expected" ||
    fail "hi.txt after the game holds $(od -An -c "$folder/hi.txt" | tr -s ' ')"
"$wineserver" -k >/dev/null 2>&1
wait "$game" 2>/dev/null
echo "PASS: a German game from the zip, its texts from the catalogue"
