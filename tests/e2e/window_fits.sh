#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# window_fits.sh <keldro> <screen WxH> <scale> <taskbar height>: starts keldro under Xvfb on a
# screen of that size whose free area ends a taskbar's height above the bottom, at
# QT_SCALE_FACTOR=<scale>, and checks by the window's pixels that the whole window is in the free
# area with the board evenly scaled inside it; then widens the window to the whole free area and
# checks that the board grows to its height and stays in the middle.
set -u
exe=$(realpath "$1")
screen=$2 scale=$3 taskbar=$4
here=$(dirname "${BASH_SOURCE[0]}")
. "$here/game_on_display.sh"
need_tools Xvfb xdotool xprop convert python3
sw=${screen%x*} sh=${screen#*x}
free_h=$((sh - taskbar))
export XVFB_SCREEN=${screen}x24
# The free area as a desktop's panel announces it; the server keeps it with no client connected.
prepare() {
    xprop -root -f _NET_SUPPORTED 32a -set _NET_SUPPORTED _NET_WORKAREA &&
        xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "0,0,$sw,$free_h"
}
start_display_first() {
    start_xvfb || fail "no virtual display"
    prepare || fail "cannot set the screen's free area"
}
start_display_first
start_session_bus || fail "no session bus"
work=$(mktemp -d)
printf 'last,Ann\r\nAnn,30\r\n' >"$work/hi.txt"
(cd "$work" && exec env QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" "$exe") &
apid=$!
wid=$(window Keldro) || fail "the main window did not appear"
sleep 1

measure() {  # -> X Y WIDTH HEIGHT of the client area, and the board's "scale left top lgap rgap"
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    import -window root -depth 8 "$work/shot.ppm" 2>/dev/null || fail "no screenshot"
    read -r board_scale left top lgap rgap < <(python3 -B "$here/board_pixels.py" "$work/shot.ppm" \
        "$X" "$Y" "$WIDTH" "$HEIGHT") || fail "the board is not where it should be"
}
near() {  # a b slack -> whether |a - b| <= slack, for decimals
    python3 -c "import sys; sys.exit(abs(($1) - ($2)) > $3)"
}

measure
echo "opened at ${X},${Y} ${WIDTH}x${HEIGHT}, board scale $board_scale, gaps $lgap and $rgap"
[ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le "$sw" ] &&
    [ $((Y + HEIGHT)) -le "$free_h" ] ||
    fail "the window ${X},${Y} ${WIDTH}x${HEIGHT} leaves the free area ${sw}x${free_h}"
# The board fills the window's width as the layout did, in the screen's pixels.
near "$board_scale * 887" "$WIDTH" 4 || fail "the board is $board_scale times the layout in a window $WIDTH wide"
near "$lgap" "$rgap" 3 || fail "the board is not centred: $lgap pixels left of it, $rgap right"
cp "$work/shot.ppm" "${KELDRO_SHOT:-$work/opened.ppm}"

# Larger than the layout: the whole free area, wider than the layout's shape.
xdotool windowmove "$wid" 0 0 windowsize "$wid" "$sw" "$free_h"
sleep 1
before=$board_scale
measure
echo "enlarged to ${WIDTH}x${HEIGHT}, board scale $board_scale, gaps $lgap and $rgap"
near "$board_scale > $before" 1 0 || fail "the board did not grow with the window: $board_scale"
# The height decides: the board's bottom (the layout's 662) is the window's.
near "$top + $board_scale * 662" "$HEIGHT" 4 ||
    fail "the board ends at $top + $board_scale * 662, the window at $HEIGHT"
near "$lgap" "$rgap" 3 || fail "the board is not centred: $lgap pixels left of it, $rgap right"
echo "PASS: at scale $scale on $screen the window fits and the board scales, centred"
