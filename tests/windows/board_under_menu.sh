#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# The board keeps its 887 by 662 pixels below the menu bar that Windows' menu font gives (under
# Wine 8 it is taller than the 25 pixels a 17-pixel font makes), at 96 DPI under Wine on a
# virtual display. Read from the screen by two of the board's own shapes in the first column:
# the top edge of its arrow (board row 256) and of its bust bar (row 606), each a black line.
#   board_under_menu.sh ZIP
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
(cd "$folder" && exec "${norandom[@]}" "$wine" keldro.exe </dev/null >/dev/null 2>&1) &
shown Keldro || fail "the game opened no window"
sleep 2
wid=$(xdotool search --onlyvisible --name '^Keldro$' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$wid")"  # X Y WIDTH HEIGHT: the menu bar and board
import -window root "$work/shot.png" 2>/dev/null
# The rows of the window's column 41, the middle of the first arrow and bust bar, that are black,
# from below the description's text (board row 225) with a menu bar of up to 40 pixels, to the
# arrow's top edge (board row 256) below one of at least 10.
black=$(convert "$work/shot.png" -crop "1x$((HEIGHT - 266))+$((X + 41))+$((Y + 266))" +repage \
    -depth 8 txt:- | sed -n 's/^0,\([0-9]*\):.*#000000.*/\1/p' | awk '{ print $1 + 266 }')
arrow=$(echo "$black" | head -n 1)
# The bust bar's top edge: the first black row below the column's own bottom edge (row 595).
bust=$(echo "$black" | awk -v after=$((arrow + 595 - 256 + 5)) '$1 > after { print; exit }')
[ -n "$arrow" ] && [ -n "$bust" ] || fail "no arrow or bust bar in the window's column 41"
menu=$((arrow - 256))
[ "$menu" -ge 10 ] && [ "$menu" -le 40 ] ||
    fail "the arrow's top edge is at $arrow: no menu bar of 10 to 40 pixels above the board"
echo "window's inside ${WIDTH}x$HEIGHT, menu bar $menu pixels, arrow at $arrow, bust bar at $bust"
[ "$WIDTH" -eq 887 ] || fail "the window is $WIDTH pixels wide inside, not 887"
[ $((bust - arrow)) -eq 350 ] ||
    fail "the arrow and the bust bar are $((bust - arrow)) pixels apart, not 350: the board is scaled"
[ $((HEIGHT - menu)) -eq 662 ] ||
    fail "below the $menu-pixel menu bar the board has $((HEIGHT - menu)) pixels, not 662"
echo "PASS: below its $menu-pixel menu bar the board has its 887 by 662 pixels"
