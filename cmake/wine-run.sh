#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# CTest's emulator for the Windows build: runs "$3 ..." under the Wine given as $1, with the
# folders of $2 (colon-separated) on Wine's DLL search path: the C++ run-time's and Qt's.
# Wine starts its services on demand, and they would inherit CTest's output pipe and hold it open
# for seconds after the test has ended; so the program writes to a file that is shown afterwards.
# Qt Test writes nothing to a redirected output under Wine; a test given "-o FILE,txt" writes its
# log there, and the log is shown too.
wine=$1
dlls=$2
shift 2
path=
old_ifs=$IFS
IFS=:
for dir in $dlls; do
    path="${path:+$path;}Z:$(printf '%s' "$dir" | tr / '\\')"
done
IFS=$old_ifs
WINEPATH="$path${WINEPATH:+;$WINEPATH}"
export WINEPATH

log=
previous=
for arg in "$@"; do
    [ "$previous" = "-o" ] && case $arg in *,txt) log=${arg%,txt} ;; esac
    previous=$arg
done
[ -n "$log" ] && rm -f "$log"

# Debian's Wine has no preloader to reserve its address ranges before the system maps libraries
# at random places; now and then a program then fails at once ("failed to map the shared user
# data"). Without address randomisation the ranges are always free.
norandom=
command -v setarch >/dev/null && norandom="setarch $(uname -m) -R"
out=$(mktemp) || exit 1
$norandom "$wine" "$@" </dev/null >"$out" 2>&1
status=$?
# Now and then Wine's own client loses its server before the program has run a line ("wine
# client error"): that says nothing of the program, which is run once more, in full.
if [ "$status" -ne 0 ] && grep -q '^wine client error' "$out"; then
    cat "$out"
    echo "Wine lost its server; running the test again"
    [ -n "$log" ] && rm -f "$log"
    $norandom "$wine" "$@" </dev/null >"$out" 2>&1
    status=$?
fi
cat "$out"
rm -f "$out"
if [ -n "$log" ] && [ -f "$log" ]; then
    cat "$log"
fi
exit "$status"
