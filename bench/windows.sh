#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# The Windows game's start-up under Wine, against a bare Qt window built the same way: both from
# one folder with the same stripped DLLs (the zip's), started alternately on a virtual display by
# bench_win_startup, which stops the clock at the first visible window and reads the peak
# working set 300 ms later. Prints the medians and their ratios.
#   bench/windows.sh [RUNS]      (default 11; bench/run.sh windows calls it)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${1:-11}
. "$root/scripts/xvfb.sh"
. "$root/scripts/windows-qt.sh"
"$root/scripts/package-windows" >/dev/null
windows_qt
build=$root/build-bench-windows
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_FIND_ROOT_PATH="$WINDOWS_QT" -DQT_HOST_PATH=/usr -DKELDRO_TESTS=OFF >/dev/null
cmake --build "$build" --target keldro_bare bench_win_startup >/dev/null

. "$root/scripts/wine.sh"
find_wine
wine_scratch

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$root/build-windows-release/CMakeCache.txt")
app=$work/app
cp -r "$root/build-windows-release/stage/keldro-$version-windows-x86_64" "$app"
cp "$build/bench/keldro_bare.exe" "$build/bench/bench_win_startup.exe" "$app/"
x86_64-w64-mingw32-strip --strip-unneeded "$app/keldro_bare.exe" "$app/bench_win_startup.exe"

start_xvfb
xpid=$XVFB_PID
# One server for all the runs, so that none pays for starting it.
"$wineserver" -p </dev/null >/dev/null 2>&1 || true
"$wine" wineboot --init </dev/null >/dev/null 2>&1
add_windows_fonts 2>/dev/null || true

measure() {  # program -> "<ms> <kB>"
    (cd "$app" && "${norandom[@]}" "$wine" bench_win_startup.exe 300 "$1" </dev/null 2>/dev/null | tr -d '\r')
}
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.3f", a / b}'; }

# One untimed start of each warms the caches; then they take turns.
measure keldro.exe >/dev/null
measure keldro_bare.exe >/dev/null
: >"$work/keldro.runs"
: >"$work/bare.runs"
for _ in $(seq "$runs"); do
    measure keldro.exe >>"$work/keldro.runs"
    measure keldro_bare.exe >>"$work/bare.runs"
done
km=$(cut -d' ' -f1 "$work/keldro.runs" | median)
bm=$(cut -d' ' -f1 "$work/bare.runs" | median)
kb=$(cut -d' ' -f2 "$work/keldro.runs" | median)
bb=$(cut -d' ' -f2 "$work/bare.runs" | median)
echo "Windows, under Wine $("$wine" --version 2>/dev/null)"
echo "start-up to a shown window (median of $runs): keldro $km ms, bare $bm ms: $(ratio "$km" "$bm") x"
echo "peak working set           (median of $runs): keldro $kb kB, bare $bb kB: $(ratio "$kb" "$bb") x"
