#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# sounds.sh KELDRO SOUNDS_DIR heard|silent: the game's sounds as a player hears them.
#   heard   a PulseAudio server of the test's own with a null sink, recorded at its monitor while
#           sounds.py plays (see there for what it checks)
#   silent  no sound server at all: a whole game plays to its end with no box but "Game over"
# Each run has its own HOME, runtime folder and display, so no sound server, setting or
# display of the user's is touched. Exit status 77 (skipped) when a tool is missing.
set -u
here=$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")
exe=$(realpath "${1:?usage: sounds.sh KELDRO SOUNDS_DIR heard|silent}")
sounds=$(realpath "${2:?usage: sounds.sh KELDRO SOUNDS_DIR heard|silent}")
mode=${3:?usage: sounds.sh KELDRO SOUNDS_DIR heard|silent}
tools=(Xvfb xdotool import /usr/bin/python3)
[ "$mode" = heard ] && tools+=(pulseaudio pactl parec)
for tool in "${tools[@]}"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
. "$here/../../scripts/xvfb.sh"

run=$(mktemp -d)
XVFB_PID="" pulse=""
trap '[ -n "$pulse" ] && kill "$pulse" 2>/dev/null; [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
      wait 2>/dev/null; rm -rf "$run"' EXIT
export HOME=$run/home XDG_RUNTIME_DIR=$run/runtime
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
# No client of this run may start a server of its own.
mkdir -p "$XDG_CONFIG_HOME/pulse" && echo "autospawn = no" >"$XDG_CONFIG_HOME/pulse/client.conf"
start_xvfb || { echo "FAIL: no virtual display"; exit 1; }

if [ "$mode" = heard ]; then
    # The sink runs at the sounds' own rate, so what is recorded is what the game played.
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
        --log-target=file:"$XDG_RUNTIME_DIR/pulse.log" --load=module-native-protocol-unix \
        --load="module-null-sink sink_name=heard rate=44100 channels=1" >/dev/null 2>&1 &
    pulse=$!
    for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
    pactl info >/dev/null 2>&1 || { echo "SKIP: PulseAudio does not start here"; exit 77; }
    pactl set-default-sink heard
else
    # Nowhere to connect to: the runtime folder has no server's socket, and none may be started.
    export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/no-sound-server
fi
/usr/bin/python3 -B "$here/sounds.py" "$exe" "$sounds" "$mode"
