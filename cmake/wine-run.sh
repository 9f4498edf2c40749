#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# CTest's emulator for the Windows build: runs "$2 ..." under the Wine given as $1.
# Wine starts its services on demand, and they would inherit CTest's output pipe and hold it open
# for seconds after the test has ended; so the program writes to a file that is shown afterwards.
wine=$1
shift
out=$(mktemp) || exit 1
"$wine" "$@" </dev/null >"$out" 2>&1
status=$?
cat "$out"
rm -f "$out"
exit "$status"
