# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# Debian's Wine for the Windows tests and the benchmark. Sourced; defines:
#   find_wine           sets wine and wineserver; fails when Wine is not installed
#   wine_prefix DIR     a prefix of its own in DIR: no menu entries, no Mono or Gecko, no bus
#   wine_scratch        a fresh folder, work, with a prefix in it; at exit Wine's server and the
#                       display whose pid is in xpid stop, and the folder goes
#   norandom            the command prefix that starts Wine without address randomisation
#   add_windows_fonts   copies Wine's fonts into the prefix's fonts folder
find_wine() {
    # wine64 itself, not the wrapper, which warns on every start that 32-bit Wine is missing.
    wine=$(command -v wine64 || true)
    [ -n "$wine" ] || { [ -x /usr/lib/wine/wine64 ] && wine=/usr/lib/wine/wine64; }
    [ -n "$wine" ] || wine=$(command -v wine || true)
    [ -n "$wine" ] || return 1
    # Likewise the server itself: Debian's wrapper adds -p0, which would undo a -p.
    wineserver=
    local candidate
    for candidate in "$(dirname "$wine")/wineserver64" /usr/lib/wine/wineserver64 \
        "$(dirname "$wine")/wineserver" "$(command -v wineserver || true)"; do
        if [ -x "$candidate" ] && [ ! -d "$candidate" ]; then
            wineserver=$candidate
            break
        fi
    done
}

wine_prefix() {  # folder
    export WINEPREFIX=$1
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml="
    # Wine would start a session bus for the display on its own, and leave it running.
    export DBUS_SESSION_BUS_ADDRESS=disabled:
    unset WINEPATH
}

wine_scratch() {
    work=$(mktemp -d)
    wine_prefix "$work/prefix"
    xpid=""
    trap wine_cleanup EXIT
}
wine_cleanup() {
    "$wineserver" -k >/dev/null 2>&1 || true
    if [ -n "$xpid" ]; then kill "$xpid" 2>/dev/null || true; fi
    rm -rf "$work"
}

# Wine 8 as Debian builds it does not read its own fonts (package fonts-wine) from its data
# folder; a Windows desktop has them in its fonts folder, and so does the prefix.
WINE_FONTS=/usr/share/wine/fonts
add_windows_fonts() {
    cp "$WINE_FONTS"/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
}

# Debian's Wine has no preloader: without address randomisation its ranges are always free, and
# no program fails at once to map them.
norandom=()
command -v setarch >/dev/null && norandom=(setarch "$(uname -m)" -R)
