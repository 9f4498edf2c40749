#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# Fuzzes the hi.txt store for SECONDS (default 60): builds the libFuzzer target in build-fuzz
# and runs it from the seed corpus in tests/data/fuzz-corpus. Exits non-zero on a fault; the
# input that caused it is kept in build-fuzz/artifacts. New inputs that reach new code are added
# to the corpus while it stays small (at most 50 files and 100 KB), to be committed by hand.
# Exits 77 when clang is missing.
set -euo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build-fuzz
corpus=$root/tests/data/fuzz-corpus
max_files=50
max_bytes=102400

command -v clang++ >/dev/null || { echo "fuzz: skipped: clang++ is missing (Debian: clang, libclang-rt-14-dev)"; exit 77; }
cmake -S "$root/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j"$(( $(nproc) < 8 ? $(nproc) : 8 ))" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/found" "$work/kept" "$build/artifacts"

status=0
"$build/fuzz_store" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/" "$work/found" "$corpus" \
    >"$work/log" 2>&1 || status=$?
grep -E '^(#[0-9]+.*DONE|stat::number_of_executed_units|stat::peak_rss_mb)' "$work/log" || true
if [ "$status" -ne 0 ]; then
    grep -E 'store fault|ERROR|SUMMARY|Test unit written' -A2 "$work/log" >&2 || tail -n 40 "$work/log" >&2
    echo "fuzz: fault found (exit $status); the input is in $build/artifacts" >&2
    exit 1
fi

# Keep the inputs that reach code the corpus does not, by edges alone, when that stays small.
cp "$corpus"/* "$work/kept/"
"$build/fuzz_store" -merge=1 -use_counters=0 -use_cmp=0 "$work/kept" "$work/found" \
    >"$work/merge" 2>&1 || { tail -n 20 "$work/merge" >&2; exit 1; }
files=$(find "$work/kept" -type f | wc -l)
bytes=$(du -sb "$work/kept" | cut -f1)
added=$((files - $(find "$corpus" -type f | wc -l)))
if [ "$added" -le 0 ]; then
    echo "fuzz: no fault; the corpus already covers what this run reached"
elif [ "$files" -le "$max_files" ] && [ "$bytes" -le "$max_bytes" ]; then
    cp -n "$work/kept"/* "$corpus/"
    echo "fuzz: no fault; $added inputs reaching new code added to tests/data/fuzz-corpus"
else
    echo "fuzz: no fault; $added new inputs not kept (the corpus would hold $files files, $bytes bytes)"
fi
