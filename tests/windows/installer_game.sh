#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# The Windows installer as a player meets it, under Wine on a virtual X display: a silent install
# into a fresh Wine prefix, the game started from its Start-menu entry, the window checked by its
# pixels, a whole game played by clicks on the arrows, hi.txt in the player's own folder checked
# byte for byte; an upgrade and an uninstall refused while the game runs, silent and by the
# player's Cancel, an upgrade by the player's Retry once the game is closed, an upgrade over an
# older version that leaves none of its files; a table that Notepad saved as UTF-16 read and
# saved; the window at 144 DPI on a laptop's screen, fitting and scaled, enlarged and maximised;
# then the uninstall, silent and by Retry once the game is closed, which must leave the player's
# table.
#   installer_game.sh SETUP.EXE WINDOW_EXE ZIP
# WINDOW_EXE is tests/windows/window/window.cpp built; ZIP is the zip of the same version, from
# which an older installer is made to upgrade from. Exits 77, saying why, when the installer
# or a tool it needs is missing.
set -u
setup=${1:-}
tool=${2:-}
zip=${3:-}
. "$(dirname "${BASH_SOURCE[0]}")/game_test.sh"
windows_game_needs "$setup" installer Xvfb xdotool xprop import convert python3 iconv unzip \
    makensis
[ -f "$tool" ] || skip "window.exe is not built"
[ -f "$zip" ] || skip "no zip at '$zip' to make an older installer from"
# A Windows desktop has Tahoma, the font Wine's dialogs name; Debian ships Wine's own in fonts-wine.
[ -f "$WINE_FONTS/tahoma.ttf" ] || skip "Wine's fonts are missing (Debian package fonts-wine)"

wine_scratch
# An older version to upgrade from, with a file the current one no longer has: made from the zip's
# folder while the test goes on.
older=$work/keldro-0.9-setup.exe
(
    unzip -q "$zip" -d "$work/older" && stage=$(echo "$work"/older/keldro-*) &&
        cp "$stage/qt.conf" "$stage/old-only.dll" &&
        "$here/../../packaging/windows/make-installer.sh" "$stage" 0.9 "$older" \
            "$here/../../resources/keldro.ico" '-XSetCompressor /FINAL zlib'
) >"$work/older.log" 2>&1 &
older_made=$!
fail() {
    echo "FAIL: $*"
    [ -n "${DISPLAY:-}" ] && import -window root "$work/failed.png" 2>/dev/null &&
        cp "$work/failed.png" "${KELDRO_FAILED_SHOT:-/tmp/keldro-installer-failed.png}" &&
        echo "screen at the failure: ${KELDRO_FAILED_SHOT:-/tmp/keldro-installer-failed.png}"
    exit 1
}
win() { "${norandom[@]}" "$wine" "$@" </dev/null 2>/dev/null; }
windows_says() { win "$tool" "$@" | tr -d '\r'; }  # what Windows itself tells of a window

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
desktop="$WINEPREFIX/drive_c/users/Public/Desktop/Keldro.lnk"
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
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Keldro'
registered_version() {
    win reg query "$uninstall_key" /v DisplayVersion | tr -d '\r' | sed -n 's/.*REG_SZ *//p'
}
version=$(registered_version)
[ "$(basename "$setup")" = "keldro-$version-setup.exe" ] ||
    fail "version '$version' registered by $(basename "$setup")"
setup_title="Keldro $version Setup"
uninstall_title="Keldro $version Uninstall"

local_data=$(win cmd /c 'echo %LOCALAPPDATA%' | tr -d '\r')
folder=$(win winepath -u "$local_data\\Keldro" | tr -d '\r')
[ -n "$local_data" ] && [ -n "$folder" ] || fail "cannot find %LOCALAPPDATA%"
[ ! -e "$folder" ] || fail "$folder exists before the first start"

start_entry() {
    win start 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Keldro.lnk' >/dev/null
}
find_window() {  # title [tries] -> its X window, once shown (up to 30 s; a try is 0.2 s)
    local id=""
    for _ in $(seq "${2:-150}"); do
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
# The quiet uninstall as the README and the Apps entry give it waits for the uninstaller and
# ends with its exit code.
win "C:\\Program Files\\Keldro\\uninstall.exe" /S >/dev/null
status=$?
[ "$status" -eq 2 ] || fail "the quiet uninstall with the game running ended with $status, expected 2"
[ "$(sums)" = "$before" ] || fail "the quiet uninstall with the game running changed the program's files"
# As an earlier installer calls it: _?= names the folder (an uninstaller of NSIS's own then runs
# in place). It takes the rest of the command line as it stands, unquoted, which only a batch
# file passes on unchanged.
printf '@"C:\\Program Files\\Keldro\\uninstall.exe" /S _?=C:\\Program Files\\Keldro\r\n@exit /b %%errorlevel%%\r\n' \
    >"$WINEPREFIX/drive_c/uninstall-in-place.bat"
win cmd /c 'C:\uninstall-in-place.bat' >/dev/null
status=$?
[ "$status" -eq 2 ] || fail "uninstalling with the game running ended with $status, expected 2"
[ "$(sums)" = "$before" ] || fail "uninstalling with the game running changed the program's files"
[ -f "$entry" ] || fail "uninstalling with the game running removed the Start-menu entry"
win reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Keldro' >/dev/null ||
    fail "uninstalling with the game running unregistered the uninstaller"

# Interactively, each asks the player to close the game, in a message box over no wizard yet.
press() {  # X window, key: the key pressed in that window, given the focus by a click
    eval "$(xdotool getwindowgeometry --shell --prefix KEY_ "$1")"
    xdotool mousemove $((KEY_X + 20)) $((KEY_Y + 10)) click 1
    sleep 0.3
    xdotool key "$2"
}
close_box() {  # title -> the message box of that title, not a wizard's page, once shown
    local id
    id=$(find_window "$1") || return 1
    eval "$(xdotool getwindowgeometry --shell --prefix BOX_ "$id")"
    [ "$BOX_HEIGHT" -lt 150 ] && echo "$id"
}
# The wizard's default button (I Agree, Next, Install, Finish; Uninstall, Close) stands at the
# same place on every page, where a player clicks it; a box asking again is answered with Retry.
# Some pages add a blank to the wizard's title.
click_through() {  # title, process -> the wizard gone and the process ended, within 90 s
    local id
    for _ in $(seq 90); do
        id=$(xdotool search --onlyvisible --name "^$1" 2>/dev/null | head -n 1)
        if [ -n "$id" ]; then
            eval "$(xdotool getwindowgeometry --shell --prefix WIZ_ "$id")"
            if [ "$WIZ_HEIGHT" -lt 150 ]; then
                press "$id" Return
            else
                # What the page's edit field shows, if it has one: the folder field.
                windows_says field "$(xdotool getwindowname "$id")" >>"$work/fields"
                # 138 and 23 pixels from the corner of a 497 x 361 wizard at 96 DPI
                xdotool mousemove $((WIZ_X + WIZ_WIDTH * 359 / 497)) \
                    $((WIZ_Y + WIZ_HEIGHT * 338 / 361)) click 1
            fi
        elif ! kill -0 "$2" 2>/dev/null; then
            return 0
        fi
        sleep 1
    done
    return 1
}
watch_exit() {  # title -> the exit code of the process of that window, in $work/exit, once ended
    : >"$work/exit"
    win "$tool" exit-code "$1" >"$work/exit" &  # straight to the file: tr would hold it back
    watcher=$!
    for _ in $(seq 100); do
        grep -q watching "$work/exit" && return 0
        sleep 0.1
    done
    fail "window.exe does not watch '$1'"
}
# Retry while the game still runs asks again; Cancel then ends the installer with exit code 2.
win "$setup" >/dev/null &
installer=$!
box=$(close_box "$setup_title") || fail "no box '$setup_title' asks to close the game"
press "$box" r
sleep 1.5
kill -0 "$installer" 2>/dev/null || fail "Retry with the game running ended the installer"
box=$(close_box "$setup_title") || fail "no box '$setup_title' asks to close the game"
press "$box" Escape
wait "$installer"
status=$?
[ "$status" -eq 2 ] || fail "Cancel ended the installer with $status, expected 2"
[ "$(sums)" = "$before" ] || fail "an installer cancelled for the running game changed files"
# The uninstaller runs from a copy, which uninstall.exe waits for; the copy's window leads to it.
win "C:\\Program Files\\Keldro\\uninstall.exe" >/dev/null &
launcher=$!
box=$(close_box "$uninstall_title") || fail "no box '$uninstall_title' asks to close the game"
watch_exit "$uninstall_title"
press "$box" Escape
wait "$watcher" || fail "the uninstaller's end was not seen"
status=$(tail -n 1 "$work/exit" | tr -d '\r')
[ "$status" = 2 ] || fail "Cancel ended the uninstaller with $status, expected 2"
wait "$launcher"
status=$?
[ "$status" -eq 2 ] || fail "uninstall.exe, the uninstaller cancelled, ended with $status, expected 2"
[ "$(sums)" = "$before" ] || fail "an uninstaller cancelled for the running game changed files"
[ -f "$entry" ] || fail "a cancelled uninstaller removed the Start-menu entry"
[ "$(registered_version)" = "$version" ] || fail "a cancelled uninstaller unregistered Keldro"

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
# Before any draw the blib on display is a 0: five in a column are a strike, three strikes close
# it, so that 15 clicks on each arrow end a game with the score 0.
play_out() {  # clicks made on the first arrow already -> the game over and its box answered
    local c i box
    for c in 0 1 2 3; do
        for i in $(seq 15); do
            [ "$c" -eq 0 ] && [ "$i" -le "${1:-0}" ] && continue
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
}
click 41 266
sleep 0.3
shot
expect 41 571 00FFFF "the first blib dropped into column 1"
play_out 1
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
sleep 0.5

# A table edited in Notepad and saved as "Unicode": UTF-16 LE after its byte order mark, CR LF,
# no line end after the last line, names beyond Latin-1 and beyond 16 bits. The game reads the
# last player and, at game over, writes every name back in its own format: UTF-8, no mark, CR LF.
table='last,Jürgen 李\r\nZoë 🎲,7\r\nJürgen 李,12\r\nBlib,0'
{
    printf '\xff\xfe'
    printf "$table" | iconv -f UTF-8 -t UTF-16LE
} >"$folder/hi.txt" || fail "cannot write the UTF-16 table"
start_entry
wid=$(find_window Keldro) || fail "the game did not start with a UTF-16 table"
! shown keldro 2 || fail "the game reported an error at the start with a UTF-16 table"
play_out 0
expected=$(printf "$table"'\r\n' | od -An -tx1)
[ "$(od -An -tx1 "$folder/hi.txt")" = "$expected" ] ||
    fail "the UTF-16 table was saved as $(od -An -c "$folder/hi.txt")"
[ ! -e "$folder/hi.tmp" ] || fail "hi.tmp left behind"

# The game still runs: the installer asks to close it; once it is closed, Retry goes on to the
# wizard, whose default buttons install. The desktop shortcut the player chose stays ticked.
mkdir -p "$(dirname "$desktop")" && cp "$entry" "$desktop"
win "$setup" >/dev/null &
installer=$!
box=$(close_box "$setup_title") || fail "no box '$setup_title' asks to close the game"
windows_says close Keldro || fail "the game's window did not close"
sleep 1  # the process, and its mutex, end after the window
press "$box" r
# Past the licence, the components page describes each component as the keys reach it.
wizard=""
for _ in $(seq 60); do
    for id in $(xdotool search --onlyvisible --name "^$setup_title" 2>/dev/null); do
        # Not the box that asked to close the game, which bears the same title.
        eval "$(xdotool getwindowgeometry --shell --prefix WIZ_ "$id" 2>/dev/null)" &&
            [ "$WIZ_HEIGHT" -ge 150 ] && wizard=$id
    done
    [ -n "$wizard" ] && break
    sleep 0.5
done
[ -n "$wizard" ] || fail "no wizard after Retry"
id=$wizard
eval "$(xdotool getwindowgeometry --shell --prefix WIZ_ "$id")"
sleep 1
xdotool mousemove $((WIZ_X + WIZ_WIDTH * 359 / 497)) $((WIZ_Y + WIZ_HEIGHT * 338 / 361)) click 1
: >"$work/pages"
for _ in $(seq 20); do
    sleep 0.5
    windows_says texts "$(xdotool getwindowname "$id")" >"$work/texts"
    grep -qx 'Select components to install:' "$work/texts" && break
done
grep -qx 'Select components to install:' "$work/texts" || fail "no components page after the licence"
for key in Down Up; do
    xdotool key "$key"
    sleep 0.5
    windows_says texts "$(xdotool getwindowname "$id")" >>"$work/pages"
done
for description in "A shortcut on the desktop that starts the game." \
    "The game, its default high-score table and its Start-menu entry. Each player's own table is kept in their %LOCALAPPDATA%\\Keldro."; do
    grep -qxF "$description" "$work/pages" || fail "the components page never described: $description"
done
: >"$work/fields"
click_through "$setup_title" "$installer" || fail "the upgrade's wizard did not finish"
# The folder field shows the folder as it is registered, with no backslash added at its end.
grep -qx 'C:\\Program Files\\Keldro' "$work/fields" ||
    fail "the folder field showed $(sort -u "$work/fields" | tr '\n' ' ')"
wait "$installer"
status=$?
[ "$status" -eq 0 ] || fail "the upgrade after Retry ended with $status"
[ "$(cd "$program" && find . -type f | sort)" = "$installed" ] ||
    fail "the upgrade after Retry left other files than one install's"
[ "$(sums)" = "$before" ] || fail "the upgrade after Retry installed other files"
[ "$(registered_version)" = "$version" ] || fail "the upgrade after Retry registered no version"
[ -f "$desktop" ] || fail "the upgrade after Retry removed the desktop shortcut the player had"
rm -f "$desktop"
# "Run Keldro" is ticked on the finish page.
find_window Keldro >/dev/null || fail "Finish, with Run Keldro ticked, started no game"
[ "$(od -An -tx1 "$folder/hi.txt")" = "$expected" ] || fail "the upgrade changed the player's table"
"$wineserver" -k >/dev/null 2>&1
sleep 0.5

# Once the game is closed, an upgrade over an older version whose files differ (one more DLL)
# goes through and leaves exactly the new version's files, its registration and the table.
wait "$older_made" || fail "the older installer could not be made: $(cat "$work/older.log")"
win "$older" /S >/dev/null || fail "installing the older version failed"
[ -f "$program/old-only.dll" ] && [ "$(registered_version)" = 0.9 ] ||
    fail "the older version was not installed"
mkdir -p "$(dirname "$desktop")" && cp "$entry" "$desktop"  # as if the player had chosen a desktop shortcut then
win "$setup" /S >/dev/null || fail "the upgrade failed"
[ ! -e "$program/old-only.dll" ] || fail "the upgrade left the older version's old-only.dll"
[ "$(cd "$program" && find . -type f | sort)" = "$installed" ] ||
    fail "the upgrade left other files than one install's"
[ "$(sums)" = "$before" ] || fail "the upgrade installed other files"
[ "$(registered_version)" = "$version" ] || fail "the upgrade registered '$(registered_version)'"
[ "$(win reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' |
    grep -ci keldro)" -eq 1 ] || fail "the upgrade left more than one uninstall entry"
[ -f "$entry" ] || fail "the upgrade left no Start-menu entry"
[ -f "$desktop" ] || fail "the silent upgrade removed the desktop shortcut the player had"
strings -el "$desktop" | grep -q 'player-folder' || fail "the kept desktop shortcut starts no game"
rm -f "$desktop"
win "$setup" /S >/dev/null || fail "the upgrade without a desktop shortcut failed"
[ ! -e "$desktop" ] || fail "the silent upgrade, with no desktop shortcut chosen, made one"
[ "$(od -An -tx1 "$folder/hi.txt")" = "$expected" ] || fail "the upgrade changed the player's table"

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
board() {  # the window as Windows places it, and the board in its client area, from a screenshot
    local rect
    rect=$(windows_says geometry Keldro) || fail "Windows knows no Keldro window"
    read -r _ left top right bottom _ X Y client_right client_bottom _ free_left free_top \
        free_right free_bottom _ zoomed <<<"$rect"
    WIDTH=$((client_right - X))
    HEIGHT=$((client_bottom - Y))
    whole="$left,$top to $right,$bottom"
    # The whole window, its resize borders too, which Windows 10 and 11 draw invisible and
    # Wine draws.
    inside=$((left >= free_left && top >= free_top && right <= free_right &&
        bottom <= free_bottom))
    import -window root -depth 8 "$work/shot.ppm" 2>/dev/null || fail "no screenshot"
    read -r scale left top lgap rgap < <(python3 -B "$here/../e2e/board_pixels.py" \
        "$work/shot.ppm" "$X" "$Y" "$WIDTH" "$HEIGHT") || fail "the board is not where it should be"
    echo "window at $X,$Y ${WIDTH}x$HEIGHT, board scale $scale, $lgap and $rgap beside it"
}
board
[ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le 1920 ] && [ $((Y + HEIGHT)) -le 1032 ] ||
    fail "at 144 DPI the window ${X},${Y} ${WIDTH}x${HEIGHT} leaves the free area 1920x1032"
# The frame too, as Windows has it: a window manager's own may differ, Windows' is what counts.
[ "$free_right,$free_bottom" = 1920,1032 ] ||
    fail "Windows' free area ends at $free_right,$free_bottom, not 1920,1032"
[ "$inside" -eq 1 ] || fail "at 144 DPI the window, $whole, leaves the free area"
near "$scale" 1.5 0.1 || fail "at 144 DPI the board is scaled by $scale"
near "$scale * 887" "$WIDTH" 4 ||
    fail "the board, $scale times the layout, does not fill the window"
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

# Maximised by another program (the window has no maximise button), the board fills the height
# and stays in the middle. Wine leaves the size of a managed window to the window manager, which
# a bare display lacks; placing its windows itself, it sizes them as Windows does.
win reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null ||
    fail "cannot have Wine place its windows"
start_entry
wid=$(find_window Keldro) || fail "the game did not start to be maximised"
sleep 1.5
windows_says maximize Keldro || fail "the game's window was not maximised"
sleep 1.5
board
[ "$zoomed" -eq 1 ] || fail "Windows does not call the window maximised"
near "$scale >= $before" 1 0 || fail "the maximised board is smaller than the fitted one: $scale"
near "$top + $scale * 662" "$HEIGHT" 4 || near "$scale * 887" "$WIDTH" 4 ||
    fail "the maximised board, $scale times the layout, fills neither the height nor the width"
near "$lgap" "$rgap" 3 || fail "the maximised board is not centred: $lgap left of it, $rgap right"
cp "$work/shot.ppm" "${KELDRO_SHOT_MAX:-$work/maximised.ppm}"
"$wineserver" -k >/dev/null 2>&1
sleep 0.5
win reg delete 'HKCU\Software\Wine\X11 Driver' /v Managed /f >/dev/null

uninstalled() {  # how -> everything gone but the player's table, once uninstall.exe has ended
    if [ -e "$program" ]; then
        # Windows lets the uninstaller move the running uninstall.exe out of the folder; Wine
        # does not, and it goes with the folder at the next restart.
        [ "$(ls -A "$program")" = uninstall.exe ] ||
            fail "$1, Program Files\\Keldro is still there: $(ls "$program")"
        win reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' \
            /v PendingFileRenameOperations | grep -qF 'Keldro\uninstall.exe' ||
            fail "$1, uninstall.exe is left behind and not removed at the next restart"
        win reg delete 'HKLM\System\CurrentControlSet\Control\Session Manager' \
            /v PendingFileRenameOperations /f >/dev/null
    fi
    [ ! -e "$entry" ] || fail "$1, the Start-menu entry is still there"
    win reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Keldro' >/dev/null &&
        fail "$1, the uninstaller is still registered"
    [ "$(od -An -tx1 "$folder/hi.txt")" = "$expected" ] || fail "$1, the player's table was changed"
}
echo "Uninstalling silently"
win "C:\\Program Files\\Keldro\\uninstall.exe" /S >/dev/null
status=$?
[ "$status" -eq 0 ] || fail "the quiet uninstall ended with $status"
uninstalled "uninstalled silently"

# Installed again, with the game running: the uninstaller asks to close it; once it is closed,
# Retry, then the default buttons, Uninstall and Close.
win "$setup" /S >/dev/null || fail "the second install failed"
start_entry
find_window Keldro >/dev/null || fail "the game did not start after the second install"
win "C:\\Program Files\\Keldro\\uninstall.exe" >/dev/null &
launcher=$!
box=$(close_box "$uninstall_title") || fail "no box '$uninstall_title' asks to close the game"
watch_exit "$uninstall_title"
windows_says close Keldro || fail "the game's window did not close"
sleep 1
press "$box" r
click_through "$uninstall_title" "$watcher" || fail "the uninstaller's wizard did not finish"
status=$(tail -n 1 "$work/exit" | tr -d '\r')
[ "$status" = 0 ] || fail "the uninstaller after Retry ended with $status"
wait "$launcher"
status=$?
[ "$status" -eq 0 ] || fail "uninstall.exe after Retry ended with $status"
uninstalled "uninstalled by Retry"
echo "PASS: installed, a whole game played from the Start menu, a UTF-16 table saved as UTF-8;" \
    "upgrades and uninstalls wait for the game; the window fits, grows and maximises at 144 DPI"
