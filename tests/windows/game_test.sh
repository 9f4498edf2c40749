# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# What the tests of the Windows game under Wine share, sourced by each: the display, the skip
# that says why a test cannot run here, and the check for what it is given, Wine and the tools.
#   windows_game_needs FILE WHAT TOOL...   skips unless FILE exists (WHAT names it), Wine and
#                                          its server are found and every TOOL is installed
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/../../scripts/xvfb.sh"
. "$here/../../scripts/wine.sh"

skip() {
    echo "SKIP: $*"
    exit 77
}

windows_game_needs() {
    local file=$1 what=$2 tool
    shift 2
    [ -n "$file" ] && [ -f "$file" ] || skip "no $what at '${file}'; scripts/package-windows makes it"
    find_wine || skip "Wine is not installed (Debian package wine64)"
    [ -n "$wineserver" ] || skip "wineserver not found beside $wine"
    for tool in "$@"; do
        command -v "$tool" >/dev/null ||
            skip "$tool is missing (packages xvfb, xdotool, unzip, imagemagick, python3, tesseract-ocr)"
    done
}

shown() {  # title [seconds] -> whether a window of exactly that title is shown meanwhile
    local id
    for _ in $(seq $((${2:-30} * 5))); do
        # xdotool matches names regardless of case; the case is what is checked here.
        for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
            [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ] && return 0
        done
        sleep 0.2
    done
    return 1
}

# A new prefix on a new display with the game from the zip unpacked: sets xpid and folder, and
# stops through the caller's fail. --bare leaves the prefix without Windows' interface fonts.
zip_game_on_display() {  # zip [--bare]
    start_xvfb || fail "Xvfb did not start"
    xpid=$XVFB_PID
    "${norandom[@]}" "$wine" wineboot --init </dev/null >/dev/null 2>&1 || fail "wineboot failed"
    [ "${2:-}" = --bare ] || add_windows_fonts
    unzip -q "$1" -d "$work/unpacked" || fail "cannot unpack $1"
    folder=$(find "$work/unpacked" -mindepth 1 -maxdepth 1 -type d | head -n 1)
}
