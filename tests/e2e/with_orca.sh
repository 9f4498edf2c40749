#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# with_orca.sh COMMAND [ARGS...]: runs COMMAND on a desktop of its own with Orca reading it: a
# private virtual display with a window manager, a private session bus and accessibility bus,
# and Orca started on them with a fresh HOME, writing what it says to the debug log $ORCA_LOG.
#
# Orca refuses to start beside another Orca of the same user, and `orca --replace` kills every
# other one; so the whole desktop runs in a process namespace of its own, where Orca sees no
# other. Exit status 77 (skipped) when a tool is missing.
set -u
here=$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")

if [ "${KELDRO_ORCA_STAGE:-}" = "" ]; then
    for tool in orca openbox Xvfb dbus-run-session dbus-send xdotool unshare script \
        /usr/libexec/at-spi-bus-launcher /usr/bin/python3; do
        command -v "$tool" >/dev/null || [ -x "$tool" ] ||
            { echo "SKIP: $tool is not installed"; exit 77; }
    done
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "SKIP: python3-pyatspi is not installed"; exit 77; }
    export KELDRO_ORCA_STAGE=desktop
    # As root a namespace needs no mapping; another user maps itself to root in a user namespace.
    flags=(--pid --fork --mount-proc)
    [ "$(id -u)" = 0 ] || flags=(--user --map-root-user "${flags[@]}")
    if unshare "${flags[@]}" true 2>/dev/null; then
        exec unshare "${flags[@]}" bash "$0" "$@"
    fi
    if pgrep -u "$(id -u)" -x orca >/dev/null; then
        echo "SKIP: no process namespace here, and another Orca of this user runs"
        exit 77
    fi
    exec bash "$0" "$@"
fi

if [ "$KELDRO_ORCA_STAGE" = desktop ]; then
    . "$here/../../scripts/xvfb.sh"
    run=$(mktemp -d)
    XVFB_PID=""
    # KELDRO_ORCA_LOG_COPY=FILE keeps Orca's whole debug log for a look afterwards.
    trap '[ -n "${KELDRO_ORCA_LOG_COPY:-}" ] && cp "$ORCA_LOG" "$KELDRO_ORCA_LOG_COPY"
          [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null; rm -rf "$run"' EXIT
    start_xvfb || { echo "FAIL: no virtual display"; exit 1; }
    export HOME=$run/home XDG_RUNTIME_DIR=$run/runtime ORCA_LOG=$run/orca.log
    export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
    mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
    export KELDRO_ORCA_STAGE=bus
    dbus-run-session -- bash "$0" "$@"
    exit $?
fi

# On the private bus: the accessibility bus, the window manager, Orca, then the command.
pids=()
stop_desktop() {
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
}
trap stop_desktop EXIT
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null 2>&1 && break
    sleep 0.1
done
openbox >/dev/null 2>&1 &
pids+=($!)
# Orca's debug log is line-buffered only on a terminal; `script` gives it one and writes each line
# through to $ORCA_LOG at once, so the test reads what Orca says as it says it. Orca logs each
# utterance before it hands it on; with no sound device here a speech server only stalls it, so
# Orca is pointed at none.
SPEECHD_ADDRESS=unix_socket:$XDG_RUNTIME_DIR/no-speech-server \
    script -q -f -c "orca --debug-file=/dev/tty" "$ORCA_LOG" </dev/null >/dev/null 2>&1 &
pids+=($!)
# Orca is listening once it has said so.
for _ in $(seq 300); do
    grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$ORCA_LOG" 2>/dev/null && break
    kill -0 "${pids[2]}" 2>/dev/null ||
        { echo "FAIL: Orca ended at start"; tail -n 20 "$ORCA_LOG"; exit 1; }
    sleep 0.1
done
grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$ORCA_LOG" || { echo "FAIL: Orca did not start"; exit 1; }
export QT_QPA_PLATFORM=xcb
"$@"
