#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# window_icon.sh <keldro> <scale> <sizes...>: starts keldro under Xvfb at QT_SCALE_FACTOR=<scale>
# and checks that its window offers the icon (_NET_WM_ICON) at exactly the given pixel sizes.
set -u
exe=$(realpath "$1")
scale=$2
shift 2
want="$*"
. "$(dirname "${BASH_SOURCE[0]}")/game_on_display.sh"
need_tools Xvfb xdotool xprop
start_game "$exe" QT_SCALE_FACTOR="$scale"

wid=$(window Keldro) || fail "the main window did not appear"
got=$(xprop -id "$wid" _NET_WM_ICON | sed -n 's/.*Icon (\([0-9]*\) x \([0-9]*\)).*/\1x\2/p' |
    tr '\n' ' ' | sed 's/ $//')
expected=$(for n in $want; do printf '%sx%s ' "$n" "$n"; done | sed 's/ $//')
[ "$got" = "$expected" ] || fail "at scale $scale the window offers '$got', expected '$expected'"
echo "PASS: scale $scale offers $got"
