#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# window_fits.sh <keldro> <screen WxH> <scale> <taskbar height> [openbox]: starts keldro under
# Xvfb on a screen of that size whose free area ends a taskbar's height above the bottom, at
# QT_SCALE_FACTOR=<scale>, and checks by the window's pixels that the whole window is in the free
# area with the board evenly scaled inside it; then widens the window to the whole free area and
# checks that the board grows to fill it and stays in the middle. With openbox, the window manager
# frames the window only once it is shown, and keeps the taskbar's room free itself: the frame
# too must lie in the free area.
set -u
exe=$(realpath "$1")
screen=$2 scale=$3 taskbar=$4 wm=${5:-}
here=$(dirname "${BASH_SOURCE[0]}")
. "$here/game_on_display.sh"
need_tools Xvfb xdotool xprop xwininfo convert python3 ${wm:+openbox}
sw=${screen%x*} sh=${screen#*x}
free_h=$((sh - taskbar))
export XVFB_SCREEN=${screen}x24
work=$(mktemp -d)
# The free area as a desktop's panel announces it; the server keeps it with no client connected.
# A window manager announces its own, here with the taskbar's room as its margin.
prepare() {
    xprop -root -f _NET_SUPPORTED 32a -set _NET_SUPPORTED _NET_WORKAREA &&
        xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "0,0,$sw,$free_h"
}
start_openbox() {
    sed "/<margins>/,/<\/margins>/s|<bottom>0</bottom>|<bottom>$taskbar</bottom>|" \
        /etc/xdg/openbox/rc.xml >"$work/rc.xml" || return 1
    openbox --config-file "$work/rc.xml" >/dev/null 2>&1 &
    wm_pid=$!
    for _ in $(seq 100); do
        xprop -root _NET_WORKAREA 2>/dev/null | grep -q "= 0, 0, $sw, $free_h" && return 0
        sleep 0.1
    done
    return 1
}
wm_pid=""
trap '[ -n "$wm_pid" ] && kill $wm_pid 2>/dev/null; stop_game' EXIT
start_display_first() {
    start_xvfb || fail "no virtual display"
    if [ -n "$wm" ]; then
        start_openbox || fail "openbox did not keep the free area 0,0 ${sw}x$free_h"
    else
        prepare || fail "cannot set the screen's free area"
    fi
}
start_display_first
start_session_bus || fail "no session bus"
printf 'last,Ann\r\nAnn,30\r\n' >"$work/hi.txt"
(cd "$work" && exec env QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" "$exe") &
apid=$!
wid=$(window Keldro) || fail "the main window did not appear"
sleep 1

measure() {  # -> X Y WIDTH HEIGHT of the client area, and the board's "scale left top lgap rgap"
    # xwininfo, not xdotool, which adds a window manager's frame to the position once more.
    local info
    info=$(xwininfo -id "$wid") || fail "the window is gone"
    X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    WIDTH=$(sed -n 's/^ *Width: *//p' <<<"$info")
    HEIGHT=$(sed -n 's/^ *Height: *//p' <<<"$info")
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
if [ -n "$wm" ]; then
    # The frame's left, right, top and bottom edges, as the window manager tells them.
    extents=$(xprop -id "$wid" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
    IFS=, read -r fl fr ft fb <<<"$extents"
    [ -n "$fb" ] && [ "$ft" -gt 0 ] || fail "openbox framed the window with no title bar: '$extents'"
    echo "framed by $fl $fr $ft $fb"
    [ $((X - fl)) -ge 0 ] && [ $((Y - ft)) -ge 0 ] && [ $((X + WIDTH + fr)) -le "$sw" ] &&
        [ $((Y + HEIGHT + fb)) -le "$free_h" ] ||
        fail "the frame $((X - fl)),$((Y - ft)) to $((X + WIDTH + fr)),$((Y + HEIGHT + fb)) leaves the free area ${sw}x${free_h}"
fi
# The board fills the window's width as the layout did, in the screen's pixels.
near "$board_scale * 887" "$WIDTH" 4 || fail "the board is $board_scale times the layout in a window $WIDTH wide"
near "$lgap" "$rgap" 3 || fail "the board is not centred: $lgap pixels left of it, $rgap right"
cp "$work/shot.ppm" "${KELDRO_SHOT:-$work/opened.ppm}"

# Larger than the layout: the whole free area.
xdotool windowmove "$wid" 0 0 windowsize "$wid" "$sw" "$free_h"
sleep 1
before=$board_scale
measure
echo "enlarged to ${WIDTH}x${HEIGHT}, board scale $board_scale, gaps $lgap and $rgap"
near "$board_scale > $before" 1 0 || fail "the board did not grow with the window: $board_scale"
if [ $((WIDTH * 662)) -gt $(((HEIGHT - top) * 887)) ]; then
    # Wider than the layout's shape, the height decides: the board's bottom (the layout's 662)
    # is the window's.
    near "$top + $board_scale * 662" "$HEIGHT" 4 ||
        fail "the board ends at $top + $board_scale * 662, the window at $HEIGHT"
else
    near "$board_scale * 887" "$WIDTH" 4 ||
        fail "the board is $board_scale times the layout in a window $WIDTH wide"
fi
near "$lgap" "$rgap" 3 || fail "the board is not centred: $lgap pixels left of it, $rgap right"
echo "PASS: at scale $scale on $screen the window fits and the board scales, centred"
