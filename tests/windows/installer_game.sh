#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# The Windows installer as a player meets it, under Wine on a virtual X display: a silent install
# into a fresh Wine prefix, the game started from its Start-menu entry, the window checked by its
# pixels, a whole game played by clicks on the arrows, hi.txt in the player's own folder checked
# byte for byte; an upgrade and an uninstall refused while the game runs, an upgrade once it is
# closed; the window at 144 DPI on a laptop's screen, fitting and scaled, and enlarged; then the
# silent uninstall, which must leave the player's table.
#   installer_game.sh SETUP.EXE
# Exits 77, saying why, when the installer or a tool it needs is missing.
set -u
setup=${1:-}
. "$(dirname "${BASH_SOURCE[0]}")/game_test.sh"
windows_game_needs "$setup" installer Xvfb xdotool xprop import convert python3
# A Windows desktop has Tahoma, the font Wine's dialogs name; Debian ships Wine's own in fonts-wine.
[ -f "$WINE_FONTS/tahoma.ttf" ] || skip "Wine's fonts are missing (Debian package fonts-wine)"

wine_scratch
fail() {
    echo "FAIL: $*"
    [ -n "${DISPLAY:-}" ] && import -window root "$work/failed.png" 2>/dev/null &&
        cp "$work/failed.png" "${KELDRO_FAILED_SHOT:-/tmp/keldro-installer-failed.png}" &&
        echo "screen at the failure: ${KELDRO_FAILED_SHOT:-/tmp/keldro-installer-failed.png}"
    exit 1
}
win() { "${norandom[@]}" "$wine" "$@" </dev/null 2>/dev/null; }

# A laptop's screen: 1920 x 1080 with a 48-pixel taskbar, whose free area Wine reads from the
# root window as a desktop's panel announces it.
XVFB_SCREEN=1920x1080x24 start_xvfb || fail "Xvfb did not start"
xprop -root -f _NET_SUPPORTED 32a -set _NET_SUPPORTED _NET_WORKAREA &&
    xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA 0,0,1920,1032 ||
    fail "cannot set the screen's free area"
xpid=$XVFB_PID
win wineboot --init >/dev/null || fail "wineboot failed"
add_windows_fonts

echo "Installing $(basename "$setup") silently"
win "$setup" /S >/dev/null || fail "the installer failed"
program="$WINEPREFIX/drive_c/Program Files/Keldro"
entry="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Keldro.lnk"
for file in keldro.exe hi.txt uninstall.exe platforms/qwindows.dll; do
    [ -f "$program/$file" ] || fail "Program Files\\Keldro\\$file was not installed"
done
[ -f "$entry" ] || fail "no Start-menu entry"
# It starts in the program's folder, which exists at a player's first start; the game itself
# makes and enters the player's %LOCALAPPDATA%\Keldro.
strings -el "$entry" | grep -qx 'C:\\Program Files\\Keldro' ||
    fail "the Start-menu entry does not start in the program's folder"
strings -el "$entry" | grep -q 'LOCALAPPDATA' && fail "the Start-menu entry names %LOCALAPPDATA%"
win reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Keldro' /v EstimatedSize |
    grep -q 'REG_DWORD' || fail "no EstimatedSize registered"
installed=$(cd "$program" && find . -type f | sort)
win reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Keldro' /v UninstallString |
    grep -q 'uninstall.exe' || fail "no uninstaller registered"

local_data=$(win cmd /c 'echo %LOCALAPPDATA%' | tr -d '\r')
folder=$(win winepath -u "$local_data\\Keldro" | tr -d '\r')
[ -n "$local_data" ] && [ -n "$folder" ] || fail "cannot find %LOCALAPPDATA%"
[ ! -e "$folder" ] || fail "$folder exists before the first start"

start_entry() {
    win start 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Keldro.lnk' >/dev/null
}
find_window() {  # title -> its X window, once shown
    local id=""
    for _ in $(seq 150); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
        [ -n "$id" ] && break
        sleep 0.2
    done
    [ -n "$id" ] && echo "$id"
}

start_entry
wid=$(find_window Keldro) || fail "the game's window did not appear"
sleep 1
default=$(od -An -c "$program/hi.txt")
[ -f "$folder/hi.txt" ] || fail "the player's folder was not seeded with hi.txt"
[ "$(od -An -c "$folder/hi.txt")" = "$default" ] || fail "the seeded hi.txt is not the default one"

# While the game runs, neither an upgrade nor the uninstaller may touch its files: silent, each
# ends with exit code 2 and leaves everything as it was.
sums() { (cd "$program" && find . -type f -exec md5sum {} + | sort -k2); }
before=$(sums)
win "$setup" /S >/dev/null
status=$?
[ "$status" -eq 2 ] || fail "an upgrade with the game running ended with $status, expected 2"
[ "$(sums)" = "$before" ] || fail "an upgrade with the game running changed the program's files"
# _?= runs the uninstaller in place, so that its exit code is its own. It takes the rest of the
# command line as it stands, unquoted, which only a batch file passes on unchanged.
printf '@"C:\\Program Files\\Keldro\\uninstall.exe" /S _?=C:\\Program Files\\Keldro\r\n@exit /b %%errorlevel%%\r\n' \
    >"$WINEPREFIX/drive_c/uninstall-in-place.bat"
win cmd /c 'C:\uninstall-in-place.bat' >/dev/null
status=$?
[ "$status" -eq 2 ] || fail "uninstalling with the game running ended with $status, expected 2"
[ "$(sums)" = "$before" ] || fail "uninstalling with the game running changed the program's files"
[ -f "$entry" ] || fail "uninstalling with the game running removed the Start-menu entry"
win reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Keldro' >/dev/null ||
    fail "uninstalling with the game running unregistered the uninstaller"

eval "$(xdotool getwindowgeometry --shell "$wid")"  # X Y WIDTH HEIGHT
[ "$WIDTH" -eq 887 ] || fail "window width $WIDTH, expected 887"
menu=$((HEIGHT - 662))
shot() { import -window root "$work/shot.png" 2>/dev/null; }
pixel() {  # x y relative to the board, in the last shot -> RRGGBB
    convert "$work/shot.png" -format "%[hex:p{$((X + $1)),$((Y + menu + $2))}]" info: | cut -c1-6
}
expect() {  # x y colour what
    [ "$(pixel "$1" "$2")" = "$3" ] || fail "$4 at ($1, $2) is $(pixel "$1" "$2"), expected $3"
}
# Pixels of text in a rectangle of the last shot, relative to the board: darker than the light
# backgrounds, so that the smoothed edge of a glyph cut by a frame counts too.
ink() {  # x y width height
    convert "$work/shot.png" -crop "$3x$4+$((X + $1))+$((Y + menu + $2))" +repage -colorspace Gray \
        -threshold 85% -negate -format "%[fx:mean*w*h]" info: | cut -d. -f1
}
click() {
    xdotool mousemove --window "$wid" "$1" $((menu + $2)) click 1
    sleep 0.1
}

shot
for c in 0 1 2 3; do
    x=$((41 + 175 * c))
    expect "$x" 266 C0C0C0 "arrow $((c + 1))"
    expect "$x" 500 FFFFFF "column $((c + 1))"
    expect "$x" 608 00FF00 "bust bar $((c + 1))"
done
expect 788 508 00FFFF "the next blib's circle"
expect 20 220 FFFBF0 "the description's box"
# Every text whole in its box: nothing drawn in the last rows inside the description's frame (a
# line cut in half by the frame shows there) nor at the inner edges of the boxes.
[ "$(ink 18 219 571 5)" -eq 0 ] || fail "the description's last line is cut off by its box"
# The boxes: x, y, width, and the inset of their inner edge (the button's focus frame is inside).
for box in "752 72 120 2" "812 120 60 2" "812 194 60 2" "812 329 60 2" "778 624 94 6" \
    "16 624 50 2" "191 624 50 2" "366 624 50 2" "541 624 50 2"; do
    read -r bx by bw inset <<<"$box"
    [ "$(ink $((bx + inset)) $((by + 6)) 2 19)" -eq 0 ] &&
        [ "$(ink $((bx + bw - inset - 2)) $((by + 6)) 2 19)" -eq 0 ] ||
        fail "a text touches an edge of the box at ($bx, $by)"
done
cp "$work/shot.png" "${KELDRO_SHOT:-$work/start.png}"

# A new player: the name typed and committed with Enter; Tab leaves the box for the button.
click 812 87
xdotool key --delay 50 ctrl+a BackSpace E v e Return Tab
sleep 0.3
# Before any draw the blib on display is a 0: five in a column are a strike, three strikes close it.
click 41 266
sleep 0.3
shot
expect 41 571 00FFFF "the first blib dropped into column 1"
for c in 0 1 2 3; do
    for i in $(seq 15); do
        [ "$c" -eq 0 ] && [ "$i" -eq 15 ] && continue
        click $((41 + 175 * c)) 266
    done
done
box=$(find_window "Game over") || fail "no Game over box after the last column closed"
eval "$(xdotool getwindowgeometry --shell --prefix BOX_ "$box")"
xdotool mousemove $((BOX_X + BOX_WIDTH / 2)) $((BOX_Y + 10)) click 1 key Return
for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^Game over$' >/dev/null 2>&1 || break
    sleep 0.1
done
sleep 0.5
shot
for c in 0 1 2 3; do
    expect $((41 + 175 * c)) 608 FF0000 "bust bar $((c + 1)) after the game"
done
expected=$(printf 'last,Eve\r\nBlib,0\r\nEve,0\r\n' | od -An -c)
[ "$(od -An -c "$folder/hi.txt")" = "$expected" ] ||
    fail "hi.txt in the player's folder is $(od -An -c "$folder/hi.txt")"
[ ! -e "$folder/hi.tmp" ] || fail "hi.tmp left behind"

# A new game on the clock shows the star over the column its blib falls into.
click 20 $((-menu / 2))
xdotool key --delay 100 Down Return
sleep 0.5
click 825 639
sleep 0.7
shot
star=0
for c in 0 1 2 3; do
    [ "$(pixel $((29 + 175 * c + 12)) 341)" = "0000FF" ] && star=$((star + 1))
done
[ "$star" -eq 1 ] || fail "$star stars over the columns, expected one"
"$wineserver" -k >/dev/null 2>&1
sleep 0.5

# A second start keeps the player's table.
start_entry
find_window Keldro >/dev/null || fail "the game did not start a second time"
[ "$(od -An -c "$folder/hi.txt")" = "$expected" ] || fail "a second start overwrote hi.txt"
"$wineserver" -k >/dev/null 2>&1

# Once the game is closed, the upgrade goes through and leaves exactly one version's files.
win "$setup" /S >/dev/null || fail "the upgrade failed"
[ "$(cd "$program" && find . -type f | sort)" = "$installed" ] ||
    fail "the upgrade left other files than one install's"

# At 150 % (144 DPI) the window opens inside the free area, the board scaled evenly to fill its
# width; enlarged to the whole free area, the board grows to its height and stays in the middle.
win reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null ||
    fail "cannot set 144 DPI"
"$wineserver" -k >/dev/null 2>&1
sleep 0.5
start_entry
wid=$(find_window Keldro) || fail "the game did not start at 144 DPI"
sleep 1.5
near() { python3 -c "import sys; sys.exit(abs(($1) - ($2)) > $3)"; }
board() {  # the window's client area and the board in it, from a screenshot
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    import -window root -depth 8 "$work/shot.ppm" 2>/dev/null || fail "no screenshot"
    read -r scale left top lgap rgap < <(python3 -B "$here/../e2e/board_pixels.py" \
        "$work/shot.ppm" "$X" "$Y" "$WIDTH" "$HEIGHT") || fail "the board is not where it should be"
    echo "window at $X,$Y ${WIDTH}x$HEIGHT, board scale $scale, $lgap and $rgap beside it"
}
board
[ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le 1920 ] && [ $((Y + HEIGHT)) -le 1032 ] ||
    fail "at 144 DPI the window ${X},${Y} ${WIDTH}x${HEIGHT} leaves the free area 1920x1032"
near "$scale" 1.5 0.1 || fail "at 144 DPI the board is scaled by $scale"
near "$scale * 887" "$WIDTH" 4 || fail "the board, $scale times the layout, does not fill the window"
near "$lgap" "$rgap" 3 || fail "the board is not centred: $lgap pixels left of it, $rgap right"
cp "$work/shot.ppm" "${KELDRO_SHOT_144:-$work/dpi144.ppm}"
before=$scale
xdotool windowmove "$wid" 0 0 windowsize "$wid" 1920 1032
sleep 1.5
board
near "$scale > $before" 1 0 || fail "the board did not grow with the window: $scale"
near "$top + $scale * 662" "$HEIGHT" 4 || fail "the enlarged board does not reach the bottom"
near "$lgap" "$rgap" 3 || fail "the enlarged board is not centred: $lgap left of it, $rgap right"
"$wineserver" -k >/dev/null 2>&1
sleep 0.5

echo "Uninstalling silently"
win "C:\\Program Files\\Keldro\\uninstall.exe" /S >/dev/null
# The uninstaller runs on from a copy of itself; wait for it to finish.
for _ in $(seq 100); do
    [ -e "$program" ] || break
    sleep 0.2
done
[ ! -e "$program" ] || fail "Program Files\\Keldro is still there: $(ls "$program")"
[ ! -e "$entry" ] || fail "the Start-menu entry is still there"
win reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Keldro' >/dev/null &&
    fail "the uninstaller is still registered"
[ "$(od -An -c "$folder/hi.txt")" = "$expected" ] || fail "the uninstaller took the player's table"
echo "PASS: installed, a whole game played from the Start menu, hi.txt kept after uninstalling"
