#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# The game's texts read back whole at 120 and 144 DPI, under Wine on a virtual display: the name
# box's "Blib" and the high score's "0" on the board, and the keys box's lines and its "OK". A
# glyph that loses its first stroke reads as another letter ("B" as "3", "F" as "=", "0" as
# "C"), so each text is read by OCR (tesseract), not measured.
# The screen is large enough for the whole window at 150 %, so the board is at the system's
# scale and each box is where the form puts it, times the scale.
#   texts_whole.sh ZIP
# Exits 77, saying why, when the zip or a tool it needs is missing.
set -u
zip=${1:-}
. "$(dirname "${BASH_SOURCE[0]}")/game_test.sh"
windows_game_needs "$zip" zip Xvfb xdotool unzip import convert tesseract
tesseract --list-langs 2>/dev/null | grep -qx eng ||
    skip "tesseract has no English (package tesseract-ocr-eng)"

wine_scratch
fail() {
    echo "FAIL: $*"
    exit 1
}
XVFB_SCREEN=2560x1440x24 start_xvfb || fail "Xvfb did not start"
xpid=$XVFB_PID
win() { "${norandom[@]}" "$wine" "$@" </dev/null >/dev/null 2>&1; }
win wineboot --init || fail "wineboot failed"
add_windows_fonts
unzip -q "$zip" -d "$work/unpacked" || fail "cannot unpack $zip"
folder=$(find "$work/unpacked" -mindepth 1 -maxdepth 1 -type d | head -n 1)

read_text() {  # x y width height [page mode] -> the text OCR reads there in the last shot
    # Three times as large in grey, as OCR reads best; mode 7 is a single line.
    convert "$work/shot.png" -crop "${3}x${4}+$1+$2" +repage -colorspace Gray -resize 300% \
        "$work/part.png" &&
        tesseract "$work/part.png" - --psm "${5:-7}" 2>/dev/null | tr -s ' \n' ' ' | sed 's/ $//'
}
expect() {  # what text read
    case " $3 " in
        *" $2 "*) echo "$1 reads \"$2\"" ;;
        *) failed="$failed; $1 reads \"$3\", not \"$2\"" ;;
    esac
}
failed=""
for dpi in 120 144; do
    win reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f ||
        fail "cannot set $dpi DPI"
    "$wineserver" -k >/dev/null 2>&1
    printf 'last,Blib\r\nBlib,0\r\n' >"$folder/hi.txt"
    (cd "$folder" && exec "${norandom[@]}" "$wine" keldro.exe </dev/null >/dev/null 2>&1) &
    shown Keldro || fail "at $dpi DPI the game opened no window"
    sleep 2
    wid=$(xdotool search --onlyvisible --name '^Keldro$' | head -n 1)
    eval "$(xdotool getwindowgeometry --shell "$wid")"  # X Y WIDTH HEIGHT
    scaled() { echo $(($1 * dpi / 96)); }
    top=$((Y + HEIGHT - $(scaled 662)))  # the board's top, below the menu bar
    import -window root "$work/shot.png" 2>/dev/null
    cp "$work/shot.png" "$work/board-$dpi.png"
    # The boxes' insides, from the form's rectangles.
    expect "at $dpi DPI the name box" Blib \
        "$(read_text $((X + $(scaled 754))) $((top + $(scaled 74))) $(scaled 116) $(scaled 27))"
    expect "at $dpi DPI the high score" 0 \
        "$(read_text $((X + $(scaled 814))) $((top + $(scaled 122))) $(scaled 56) $(scaled 27))"

    xdotool mousemove $((X + $(scaled 600))) $((top + $(scaled 400))) click 1
    sleep 0.3
    xdotool key F1
    shown Keys || fail "at $dpi DPI F1 showed no keys box"
    sleep 1
    box=$(xdotool search --onlyvisible --name '^Keys$' | head -n 1)
    eval "$(xdotool getwindowgeometry --shell "$box")"
    import -window root "$work/shot.png" 2>/dev/null
    cp "$work/shot.png" "$work/keys-$dpi.png"
    # Mode 6 reads a block of lines; mode 11 finds the button's word on its own.
    text=$(read_text "$X" "$Y" "$WIDTH" "$HEIGHT" 6)
    # Lines whose first letter reads as another when its first stroke is lost ("=6", "4", "3"),
    # by their first words alone, which OCR reads alike in every engine's spacing.
    for line in "F6 says the blib" "H gives a" "D plays a"; do
        case "$text" in
            *"$line"*) echo "at $dpi DPI the keys box reads \"$line\"" ;;
            *) failed="$failed; at $dpi DPI the keys box reads \"$text\", without \"$line\"" ;;
        esac
    done
    expect "at $dpi DPI the keys box's button" OK \
        "$(read_text "$X" $((Y + HEIGHT * 3 / 4)) "$WIDTH" $((HEIGHT / 4)) 11)"
    "$wineserver" -k >/dev/null 2>&1
    sleep 0.3
done
if [ -n "$failed" ]; then
    # With KELDRO_SHOTS naming a folder, the screenshots are kept there to be looked at.
    if [ -n "${KELDRO_SHOTS:-}" ] && mkdir -p "$KELDRO_SHOTS"; then
        cp "$work"/board-*.png "$work"/keys-*.png "$KELDRO_SHOTS/" && echo "Screenshots in $KELDRO_SHOTS"
    fi
    fail "${failed#; }"
fi
echo "PASS: at 120 and 144 DPI the board's and the keys box's texts read back whole"
