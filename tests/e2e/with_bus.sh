#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# with_bus.sh [--screen-reader] COMMAND [ARGS...]: runs COMMAND on a private virtual display with
# its own session bus and accessibility bus, and Qt's bridge on, as any client of the tree has
# them. With --screen-reader the desktop's screen reader switch is on as well (the bus's
# ScreenReaderEnabled), as a desktop that starts its screen reader has it.
set -u
switch=false
if [ "${1:-}" = --screen-reader ]; then
    switch=true
    shift
fi
for tool in Xvfb dbus-launch dbus-send /usr/libexec/at-spi-bus-launcher /usr/bin/python3; do
    command -v "$tool" >/dev/null || [ -x "$tool" ] || { echo "SKIP: $tool is not installed"; exit 77; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "SKIP: python3-pyatspi is not installed"; exit 77; }

. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb.sh"
run=$(mktemp -d)
XVFB_PID="" bpid="" DBUS_SESSION_BUS_PID=""
cleanup() {
    [ -n "$bpid" ] && kill "$bpid" 2>/dev/null
    [ -n "$DBUS_SESSION_BUS_PID" ] && kill "$DBUS_SESSION_BUS_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    rm -rf "$run"
}
trap cleanup EXIT
start_xvfb || { echo "FAIL: no virtual display"; exit 1; }

export XDG_RUNTIME_DIR=$run/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
eval "$(dbus-launch --sh-syntax)"
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
bpid=$!
# The accessibility bus is up once the session bus hands out its address.
for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null 2>&1 && break
    sleep 0.1
done

dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:ScreenReaderEnabled \
    variant:boolean:$switch >/dev/null || { echo "FAIL: the screen reader switch cannot be set"; exit 1; }

export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$@"
