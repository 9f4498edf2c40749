#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# as_unprivileged.sh QT_TEST FUNCTION...: runs a Qt Test program's functions as a user whom file
# modes bind. Root is bound by none, and CI runs as root, where the program itself proves the
# read-only places by mounts instead: here, as root, the functions run again as a user id no
# account has, in a folder of its own, and must pass with nothing skipped. Not as root the
# program's own entry already runs them so: skipped (77).
set -uo pipefail
program=${1:?usage: as_unprivileged.sh QT_TEST FUNCTION...}
shift
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: not root: $(basename "$program")'s own entry runs these as this user"
    exit 77
fi
command -v setpriv >/dev/null || { echo "SKIP: setpriv is not installed (util-linux)"; exit 77; }
user=61500
while getent passwd "$user" >/dev/null || getent group "$user" >/dev/null; do
    user=$((user + 1))
done
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
# A copy the user can reach: the build tree may lie in root's own home, which is closed to others.
mkdir "$home/program" && cp "$program" "$home/program/" || { echo "FAIL: cannot copy $program"; exit 1; }
chown -R "$user:$user" "$home" && chmod 700 "$home" || { echo "FAIL: cannot give $home away"; exit 1; }
cd "$home" || exit 1
setpriv --reuid="$user" --regid="$user" --clear-groups \
    env HOME="$home" XDG_RUNTIME_DIR="$home" TMPDIR="$home" "$home/program/$(basename "$program")" \
    "$@" >"$home/log" 2>&1
code=$?
cat "$home/log"
echo "(ran as user $user)"
[ "$code" -eq 0 ] || { echo "FAIL: exit code $code as user $user"; exit 1; }
if grep -q '^SKIP   :' "$home/log"; then
    echo "FAIL: skipped as user $user, where nothing may be"
    exit 1
fi
grep -q '^PASS   : ' "$home/log" || { echo "FAIL: nothing ran"; exit 1; }
