#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# by_ear.sh KELDRO [GAMES] [--check]: games played by ear with Orca speaking into a null sink, in
# the two set-ups a blind player starts with: Orca's default settings at the turn the game starts
# with, and Orca at rate 80 without key echo at 2-second turns. GAMES games each (default 1).
# With --check, fails unless in each set-up 95 % of presses hit the blib meant and no draw was
# lost or said twice. Exit status 77 (skipped) when Orca or its speech cannot start here.
set -u
here=$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")
exe=${1:?usage: by_ear.sh KELDRO [GAMES] [--check]}
games=${2:-1}
check=${3:-}
status=0
run() {  # turn, then the settings as environment variables
    local turn=$1 rc
    shift
    env KELDRO_ORCA_SPEECH=1 "$@" bash "$here/with_orca.sh" /usr/bin/python3 -B \
        "$here/by_ear.py" "$exe" "$turn" "$games" $check
    rc=$?
    [ "$rc" = 77 ] && exit 77
    [ "$rc" = 0 ] || status=1
}
echo "Orca's default settings, the start-up turn:"
run start
echo "Orca at rate 80, no key echo, 2-second turns:"
run 2 KELDRO_ORCA_RATE=80 KELDRO_ORCA_KEY_ECHO=0
exit $status
