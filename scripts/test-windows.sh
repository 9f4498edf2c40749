#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# Builds the score file and its tests as Windows executables with mingw-w64 and runs them under
# Wine through CTest. Needs no display. Skips, with exit code 77, when mingw or Wine is missing.
# With KELDRO_JUNIT set, CTest writes its results there.
#   scripts/test-windows.sh [build dir]     (default: build-windows beside this script's parent)
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build-windows}
jobs=${KELDRO_JOBS:-$(nproc)}

compiler=x86_64-w64-mingw32-g++-posix
if ! command -v "$compiler" >/dev/null; then
    echo "Windows tests skipped: $compiler not found (Debian package g++-mingw-w64-x86-64-posix)."
    exit 77
fi
# wine64 itself, not the wrapper, which warns on every start that 32-bit Wine is missing.
wine=$(command -v wine64 || true)
[ -n "$wine" ] || { [ -x /usr/lib/wine/wine64 ] && wine=/usr/lib/wine/wine64; }
[ -n "$wine" ] || wine=$(command -v wine || true)
if [ -z "$wine" ]; then
    echo "Windows tests skipped: Wine not found (Debian package wine64)."
    exit 77
fi
# Likewise the server itself: Debian's wrapper adds -p0, which would undo the -p below.
wineserver=
for candidate in "$(dirname "$wine")/wineserver64" /usr/lib/wine/wineserver64 \
    "$(dirname "$wine")/wineserver" "$(command -v wineserver || true)"; do
    if [ -x "$candidate" ] && [ ! -d "$candidate" ]; then
        wineserver=$candidate
        break
    fi
done

start=$(date +%s)

# A prefix of its own, made afresh, so that nothing from an earlier run or from ~/.wine counts.
# No display: the tests are console programs; no Mono or Gecko installer is offered.
export WINEPREFIX=$build/wineprefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# Wine names files in the Unix locale's character set: in an ASCII one (no LANG, as on a bare
# machine) a test's non-ASCII file name cannot be made at all.
export LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$build"
# The whole suite and a developer may start this at the same time; they take turns.
exec 9>"$build/.test-windows.lock"
flock 9
stop_wine() { [ -n "$wineserver" ] && "$wineserver" -k >/dev/null 2>&1; }
stop_wine  # left over from an interrupted run
rm -rf "$WINEPREFIX"
trap stop_wine EXIT

cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DKELDRO_STORE_ONLY=ON -DKELDRO_WINE="$wine" >/dev/null &&
    cmake --build "$build" -j"$jobs" || {
    echo "Windows build failed in $build" >&2
    exit 1
}

# One server, kept running until the end, with Wine's services started here: a test that started
# them itself would hand them CTest's output pipe, and CTest would wait for them to exit.
echo "Preparing a Wine prefix in $WINEPREFIX"
# Nothing of Wine's may keep the lock or the caller's output pipe open.
[ -n "$wineserver" ] && "$wineserver" -p </dev/null >/dev/null 2>&1 9>&-
"$wine" wineboot --init </dev/null >/dev/null 2>&1 9>&-

ctest --test-dir "$build" --output-on-failure --timeout 600 \
    ${KELDRO_JUNIT:+--output-junit "$KELDRO_JUNIT"} 9>&-
status=$?
echo "Windows tests under Wine took $(($(date +%s) - start)) s"
exit "$status"
