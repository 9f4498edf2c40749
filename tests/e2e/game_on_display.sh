# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
#
# What the end-to-end scripts share. Sourced:
#   need_tools TOOL...      skips the test (exit 77) when a tool is missing
#   start_game EXE [VAR=value...]
#                           starts a private display and EXE on it in a fresh folder $work holding
#                           a small hi.txt, with the variables given and a session bus of its
#                           own; $apid is the game's process. The game, the bus, the display and
#                           $work go when the script ends.
#   window TITLE            prints the id of the visible window titled exactly TITLE, waiting up
#                           to 30 s for it (a busy machine may take long to start the game)
#   fail MESSAGE
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb.sh"

fail() {
    echo "FAIL: $*"
    exit 1
}

need_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
    done
}

work="" apid="" XVFB_PID="" SESSION_BUS_PID=""
stop_game() {
    [ -n "$apid" ] && kill "$apid" 2>/dev/null
    [ -n "$SESSION_BUS_PID" ] && kill "$SESSION_BUS_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    [ -n "$work" ] && rm -rf "$work"
}
trap stop_game EXIT

start_game() {
    local exe=$1
    shift
    need_tools dbus-daemon
    work=$(mktemp -d)
    start_xvfb || fail "no virtual display"
    start_session_bus || fail "no session bus"
    printf 'last,Ann\r\nAnn,30\r\n' >"$work/hi.txt"
    (cd "$work" && exec env QT_QPA_PLATFORM=xcb "$@" "$exe") &
    apid=$!
}

window() {
    local id
    for _ in $(seq 300); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
