# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
#
# Starts a private virtual X display for a test or a benchmark. Sourced. Xvfb picks a free
# display number itself (-displayfd) and tells it once it accepts connections, so several runs
# at once never share or race for a display.
#   start_xvfb || exit 1    sets DISPLAY to the new display and XVFB_PID to the server's process;
#                           the caller kills XVFB_PID when done.
start_xvfb() {
    local out number=""
    out=$(mktemp) || return 1
    Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1280x1024x24}" -noreset -nolisten tcp 3>"$out" >/dev/null 2>&1 &
    XVFB_PID=$!
    # Up to 30 s: on a busy machine the server may be slow to come up.
    for _ in $(seq 300); do
        # `read` fails until the whole number and its line end are written.
        if read -r number <"$out"; then
            break
        fi
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    rm -f "$out"
    if [ -z "$number" ] || ! kill -0 "$XVFB_PID" 2>/dev/null; then
        echo "Xvfb did not start" >&2
        kill "$XVFB_PID" 2>/dev/null
        XVFB_PID=""
        return 1
    fi
    export DISPLAY=":$number"
}

# Starts a private session bus for the programs on the display, as a desktop session has one.
# Without one, Qt's accessibility bridge makes libdbus start a bus tied to the X display, which
# outlives the program and the test that started it.
#   start_session_bus || exit 1   exports DBUS_SESSION_BUS_ADDRESS and sets SESSION_BUS_PID to
#                                 the bus's process; the caller kills SESSION_BUS_PID when done.
start_session_bus() {
    local out
    SESSION_BUS_PID=""
    out=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 </dev/null) || {
        echo "no session bus (dbus-daemon, Debian package dbus-daemon)" >&2
        return 1
    }
    SESSION_BUS_PID=$(sed -n 2p <<<"$out")
    export DBUS_SESSION_BUS_ADDRESS
    DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$out")
}
