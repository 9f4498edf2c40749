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
#
# With KELDRO_ORCA_SPEECH=1 Orca speaks for real: speech-dispatcher with espeak-ng plays into a
# PulseAudio null sink, which takes sound as fast as a loudspeaker would, and speech-dispatcher's
# log $SPEECHD_LOG times each utterance and each word. KELDRO_ORCA_RATE=N sets Orca's rate and
# KELDRO_ORCA_KEY_ECHO=0 turns its key echo off.
set -u
here=$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")

if [ "${KELDRO_ORCA_STAGE:-}" = "" ]; then
    for tool in orca openbox Xvfb dbus-run-session dbus-send xdotool unshare script \
        /usr/libexec/at-spi-bus-launcher /usr/bin/python3; do
        command -v "$tool" >/dev/null || [ -x "$tool" ] ||
            { echo "SKIP: $tool is not installed"; exit 77; }
    done
    if [ "${KELDRO_ORCA_SPEECH:-}" = 1 ]; then
        for tool in pulseaudio pactl speech-dispatcher \
            /usr/lib/speech-dispatcher-modules/sd_espeak-ng; do
            command -v "$tool" >/dev/null || [ -x "$tool" ] ||
                { echo "SKIP: $tool is not installed"; exit 77; }
        done
    fi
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
    # KELDRO_ORCA_LOG_COPY=FILE keeps Orca's whole debug log for a look afterwards, and
    # KELDRO_SPEECHD_LOG_COPY=FILE speech-dispatcher's.
    trap '[ -n "${KELDRO_ORCA_LOG_COPY:-}" ] && cp "$ORCA_LOG" "$KELDRO_ORCA_LOG_COPY"
          [ -n "${KELDRO_SPEECHD_LOG_COPY:-}" ] &&
              cp "$XDG_RUNTIME_DIR/speechd-log/speech-dispatcher.log" "$KELDRO_SPEECHD_LOG_COPY"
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
orca_pid_index=${#pids[@]}
speech=unix_socket:$XDG_RUNTIME_DIR/no-speech-server
if [ "${KELDRO_ORCA_SPEECH:-}" = 1 ]; then
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
        --log-target=file:"$XDG_RUNTIME_DIR/pulse.log" --load=module-native-protocol-unix \
        --load="module-null-sink sink_name=heard" >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
    pactl info >/dev/null 2>&1 || { echo "SKIP: PulseAudio does not start here"; exit 77; }
    conf=$XDG_RUNTIME_DIR/speechd-conf
    cp -r /etc/speech-dispatcher "$conf"
    printf '%s\n' 'AudioOutputMethod "pulse"' 'DefaultModule espeak-ng' \
        'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"' >>"$conf/speechd.conf"
    # Level 5 logs each message queued and each index mark reached, with its microsecond.
    mkdir -p "$XDG_RUNTIME_DIR/speechd-log"
    export SPEECHD_LOG=$XDG_RUNTIME_DIR/speechd-log/speech-dispatcher.log
    speech-dispatcher -s -t 0 -l 5 -L "$XDG_RUNTIME_DIR/speechd-log" -C "$conf" >/dev/null 2>&1 &
    pids+=($!)
    socket=$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock
    for _ in $(seq 100); do [ -S "$socket" ] && break; sleep 0.1; done
    [ -S "$socket" ] || { echo "SKIP: speech-dispatcher does not start here"; exit 77; }
    speech=unix_socket:$socket
    orca_pid_index=${#pids[@]}
fi
if [ -n "${KELDRO_ORCA_RATE:-}${KELDRO_ORCA_KEY_ECHO:-}" ]; then
    mkdir -p "$XDG_DATA_HOME/orca"
    /usr/bin/python3 - "${KELDRO_ORCA_RATE:-50}" "${KELDRO_ORCA_KEY_ECHO:-1}" \
        >"$XDG_DATA_HOME/orca/user-settings.conf" <<'SETTINGS'
import json, sys
voices = {"default": {"rate": int(sys.argv[1])}, "uppercase": {"average-pitch": 7.0},
          "hyperlink": {}, "system": {}}
profile = {"profile": ["Default", "default"], "pronunciations": {}, "keybindings": {},
           "voices": voices, "enableKeyEcho": sys.argv[2] == "1"}
print(json.dumps({"general": {"firstStart": False}, "pronunciations": {}, "keybindings": {},
                  "profiles": {"default": profile}}))
SETTINGS
fi
# Orca's debug log is line-buffered only on a terminal; `script` gives it one and writes each line
# through to $ORCA_LOG at once, so the test reads what Orca says as it says it. Orca logs each
# utterance before it hands it on; with no sound device a speech server only stalls it, so unless
# it speaks into the null sink Orca is pointed at none.
SPEECHD_ADDRESS=$speech \
    script -q -f -c "orca --debug-file=/dev/tty" "$ORCA_LOG" </dev/null >/dev/null 2>&1 &
pids+=($!)
# Orca is listening once it has said so.
for _ in $(seq 300); do
    grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$ORCA_LOG" 2>/dev/null && break
    kill -0 "${pids[$orca_pid_index]}" 2>/dev/null ||
        { echo "FAIL: Orca ended at start"; tail -n 20 "$ORCA_LOG"; exit 1; }
    sleep 0.1
done
grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$ORCA_LOG" || { echo "FAIL: Orca did not start"; exit 1; }
export QT_QPA_PLATFORM=xcb
"$@"
