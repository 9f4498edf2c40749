#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# The Windows game, tested under Wine through CTest: the score file's tests, the Qt Test programs
# built for Windows against Qt for Windows (built once from Debian's source and kept in the
# cache, see windows-qt.sh), and the zip and the installer that scripts/package-windows makes,
# unpacked, installed and played on a virtual display. Skips, with exit code 77, when mingw or
# Wine is missing.
# With KELDRO_JUNIT set, CTest writes its results there.
#   scripts/test-windows.sh [--store-only] [build dir]   (default: build-windows)
# --store-only builds and runs the score file's tests alone, which need no Qt (default build dir
# build-windows-store).
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
store_only=""
if [ "${1:-}" = --store-only ]; then
    store_only=1
    shift
fi
build=${1:-$root/build-windows${store_only:+-store}}
jobs=${KELDRO_JOBS:-$(nproc)}
. "$root/scripts/windows-qt.sh"

compiler=x86_64-w64-mingw32-g++-posix
if ! command -v "$compiler" >/dev/null; then
    echo "Windows tests skipped: $compiler not found (Debian package g++-mingw-w64-x86-64-posix)."
    exit 77
fi
. "$root/scripts/wine.sh"
if ! find_wine; then
    echo "Windows tests skipped: Wine not found (Debian package wine64)."
    exit 77
fi

start=$(date +%s)
if [ -n "$store_only" ]; then
    options=(-DKELDRO_STORE_ONLY=ON)
else
    windows_qt || exit 1
    # The zip and the installer first: their end-to-end tests are among the tests below.
    "$root/scripts/package-windows" "$build-release" || {
        echo "The Windows packages could not be made" >&2
        exit 1
    }
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build-release/CMakeCache.txt")
    options=(-DCMAKE_FIND_ROOT_PATH="$WINDOWS_QT" -DQT_HOST_PATH=/usr
             -DKELDRO_WINDOWS_ZIP="$root/dist/keldro-$version-windows-x86_64.zip"
             -DKELDRO_WINDOWS_INSTALLER="$root/dist/keldro-$version-setup.exe")
fi

# A prefix of its own, made afresh, so that nothing from an earlier run or from ~/.wine counts.
# No display: the Qt tests run on the offscreen platform; no Mono or Gecko installer is offered.
export WINEPREFIX=$build/wineprefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml="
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

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DKELDRO_WINE="$wine" -DKELDRO_TESTS=ON "${options[@]}" >/dev/null &&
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
# The fonts of a Windows desktop, where Wine's dialogs and Qt find them: Wine 8 as Debian builds
# it does not read them from its own data folder (package fonts-wine). Qt's offscreen platform
# reads font files from a folder, which only the registry's environment can name: Wine passes
# no variable named QT_* from the caller's.
[ -d "$WINE_FONTS" ] && add_windows_fonts
"$wine" reg add 'HKCU\Environment' /v QT_QPA_FONTDIR /d 'C:\windows\Fonts' /f \
    </dev/null >/dev/null 2>&1 9>&-

# The score file's tests alone take seconds one after another, as they always ran.
parallel=$((jobs < 6 ? jobs : 6))
[ -n "$store_only" ] && parallel=1
ctest --test-dir "$build" --output-on-failure --timeout 600 -j"$parallel" \
    ${KELDRO_JUNIT:+--output-junit "$KELDRO_JUNIT"} 9>&-
status=$?
echo "Windows tests under Wine took $(($(date +%s) - start)) s"
exit "$status"
