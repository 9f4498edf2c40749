#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# The game's window as Windows places it, at 96, 120 and 144 DPI on three laptop screens with a
# taskbar at the bottom, under Wine on a virtual display: opened, its frame and client area in
# the screen's free area to the pixel; maximised, its client area filling the free area, the
# taskbar left visible.
# Windows' own rectangles are read by window.exe; the free area is what Wine reads from the root
# window as a desktop's panel announces it (Wine 8 draws no taskbar of its own on a bare display,
# so none is drawn: the free area is what a taskbar leaves).
#   window_fits.sh ZIP WINDOW_EXE
# Exits 77, saying why, when the zip or a tool it needs is missing.
set -u
zip=${1:-}
tool=${2:-}
. "$(dirname "${BASH_SOURCE[0]}")/game_test.sh"
windows_game_needs "$zip" zip Xvfb xdotool xprop unzip
[ -f "$tool" ] || skip "window.exe is not built"

wine_scratch
fail() {
    echo "FAIL: $*"
    exit 1
}
win() { "${norandom[@]}" "$wine" "$@" </dev/null 2>/dev/null; }
windows_says() { win "$tool" "$@" | tr -d '\r'; }

unzip -q "$zip" -d "$work/unpacked" || fail "cannot unpack $zip"
folder=$(find "$work/unpacked" -mindepth 1 -maxdepth 1 -type d | head -n 1)
# Wine places its windows itself, as Windows does: a bare display has no window manager to size
# a maximised window.
prepared=""
check() {  # what [maximised] -> the window inside the free area; maximised, its client area
    # filling it, the frame's borders just off its edges as Windows places them
    local rect left top right bottom cl ct cr cb wl wt wr wb zoomed
    rect=$(windows_says geometry Keldro) || fail "$1: Windows knows no Keldro window"
    read -r _ left top right bottom _ cl ct cr cb _ wl wt wr wb _ zoomed <<<"$rect"
    echo "$1: window $left,$top to $right,$bottom, client $cl,$ct to $cr,$cb, free $wl,$wt to $wr,$wb"
    [ "$wl,$wt,$wr,$wb" = "0,0,$sw,$free_h" ] ||
        fail "$1: Windows' free area is $wl,$wt to $wr,$wb, not 0,0 to $sw,$free_h"
    [ "$cl" -ge "$left" ] && [ "$ct" -gt "$top" ] && [ "$cr" -le "$right" ] && [ "$cb" -le "$bottom" ] ||
        fail "$1: the client area lies outside the window"
    if [ -z "${2:-}" ]; then
        [ "$left" -ge "$wl" ] && [ "$top" -ge "$wt" ] && [ "$right" -le "$wr" ] &&
            [ "$bottom" -le "$wb" ] ||
            fail "$1: the window, $left,$top to $right,$bottom, leaves the free area"
    else
        [ "$cl" -eq "$wl" ] && [ "$cr" -eq "$wr" ] && [ "$cb" -eq "$wb" ] && [ "$ct" -gt "$wt" ] ||
            fail "$1: the client area, $cl,$ct to $cr,$cb, does not fill the free area"
        [ $((wl - left)) -eq $((right - wr)) ] && [ $((right - wr)) -eq $((bottom - wb)) ] &&
            [ $((right - wr)) -le 16 ] ||
            fail "$1: the frame, $left,$top to $right,$bottom, is not just off the free area's edges"
    fi
    ZOOMED=$zoomed
}
for screen in 1920x1080 1366x768 1280x1024; do
    sw=${screen%x*} sh=${screen#*x}
    free_h=$((sh - 40))
    "$wineserver" -k >/dev/null 2>&1
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
    XVFB_SCREEN=${screen}x24 start_xvfb || fail "Xvfb did not start"
    xpid=$XVFB_PID
    xprop -root -f _NET_SUPPORTED 32a -set _NET_SUPPORTED _NET_WORKAREA &&
        xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "0,0,$sw,$free_h" ||
        fail "cannot set the screen's free area"
    if [ -z "$prepared" ]; then
        win wineboot --init >/dev/null || fail "wineboot failed"
        add_windows_fonts
        win reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null ||
            fail "cannot have Wine place its windows"
        prepared=1
    fi
    for dpi in 96 120 144; do
        win reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null ||
            fail "cannot set $dpi DPI"
        "$wineserver" -k >/dev/null 2>&1
        (cd "$folder" && exec "${norandom[@]}" "$wine" keldro.exe </dev/null >/dev/null 2>&1) &
        shown Keldro || fail "$screen at $dpi DPI: the game opened no window"
        sleep 1.5
        check "$screen at $dpi DPI, opened"
        windows_says maximize Keldro || fail "$screen at $dpi DPI: the window was not maximised"
        sleep 1
        check "$screen at $dpi DPI, maximised" maximised
        [ "$ZOOMED" -eq 1 ] || fail "$screen at $dpi DPI: Windows does not call the window maximised"
        "$wineserver" -k >/dev/null 2>&1
        sleep 0.3
    done
done
echo "PASS: at 96, 120 and 144 DPI on three screens the window, opened and maximised, stays in" \
    "the free area"
