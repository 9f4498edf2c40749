#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# Runs one benchmark (or all) and prints its figures as ratios against a reference measured in
# the same run. Builds into build-bench first.
#   bench/run.sh startup [RUNS]   start-up to first paint and peak memory, keldro vs bare window
#   bench/run.sh turns [TURNS]    mean turn length and tick jitter of 1-second turns
#   bench/run.sh idle [SECONDS]   wake-ups and CPU while set up, running and paused, vs bare
#   bench/run.sh ticks            instructions per tick (callgrind), game vs bare repaint
#   bench/run.sh table [RUNS]     start-up, the dialog's load and its store after a rewrite of the
#                                 whole table, over 25 lines and tables of each shape at the size
#                                 limit
#   bench/run.sh dialog [RUNS]    the high-score dialog's first opening (the one that builds it)
#                                 and its second, on the default table and one at the size limit
#   bench/run.sh said [TURNS]     the game's memory over TURNS 1-second turns (default 1000) with
#                                 Orca running and every draw and result said
#   bench/run.sh strategy [GAMES] the strategy's mean points per game over GAMES seeded games
#                                 (default 10000) and its time a move, beside random and greedy
#                                 play; no display
#   bench/run.sh all
#   bench/run.sh windows [RUNS]   the Windows game under Wine: start-up and peak working set, keldro
#                                 vs bare window (not part of all)
# Installs what it needs first: xvfb, xdotool, valgrind, libx11-dev, libxdamage-dev and the
# game's build packages.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# The Windows build has a benchmark of its own, run under Wine.
if [ "${1:-}" = windows ]; then
    exec "$root/bench/windows.sh" "${@:2}"
fi
. "$root/scripts/deps.sh"
. "$root/scripts/xvfb.sh"
install_packages --no-recommends "${GAME_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"
build=$root/build-bench
what=${1:-all}
arg=${2:-}

need() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "bench: $tool is missing" >&2; exit 1; }
    done
}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(( $(nproc) < 8 ? $(nproc) : 8 ))" \
    --target keldro keldro_bare bench_turns bench_ticks bench_table bench_first_paint bench_said \
    bench_dialog_open bench_strategy \
    >/dev/null
keldro=$build/keldro
bare=$build/bench/keldro_bare

work=$(mktemp -d)
xpid=""
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
printf 'last,Ann\r\nAnn,30\r\nBob,12\r\n' >"$work/hi.txt"
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

start_x() {
    [ -n "$xpid" ] && return
    need Xvfb
    start_xvfb || exit 1
    xpid=$XVFB_PID
    export QT_QPA_PLATFORM=xcb
}

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.3f", a / b}'; }

startup() {
    local runs=${1:-21}
    start_x
    [ -x "$build/bench/bench_first_paint" ] || { echo "bench: build needs libx11-dev and libxdamage-dev" >&2; exit 1; }
    : >"$work/keldro.runs"
    : >"$work/bare.runs"
    # One untimed start of each warms the caches; then they take turns.
    (cd "$work" && "$build/bench/bench_first_paint" 300 "$keldro" >/dev/null 2>&1) || true
    (cd "$work" && "$build/bench/bench_first_paint" 300 "$bare" >/dev/null 2>&1) || true
    for _ in $(seq "$runs"); do
        (cd "$work" && "$build/bench/bench_first_paint" 300 "$keldro" 2>/dev/null) >>"$work/keldro.runs"
        (cd "$work" && "$build/bench/bench_first_paint" 300 "$bare" 2>/dev/null) >>"$work/bare.runs"
    done
    local km kb bm bb
    km=$(cut -d' ' -f1 "$work/keldro.runs" | median)
    bm=$(cut -d' ' -f1 "$work/bare.runs" | median)
    kb=$(cut -d' ' -f2 "$work/keldro.runs" | median)
    bb=$(cut -d' ' -f2 "$work/bare.runs" | median)
    echo "start-up to first paint (median of $runs): keldro $km ms, bare $bm ms: $(ratio "$km" "$bm") x"
    echo "peak resident memory    (median of $runs): keldro $kb kB, bare $bb kB: $(ratio "$kb" "$bb") x"
}

turns() {
    start_x
    (cd "$work" && "$build/bench/bench_turns" "${1:-50}" 2>/dev/null)
}

# Sums over the process's threads: voluntary context switches (wake-ups) and CPU time in ns.
sample() {
    local pid=$1 wakeups=0 cpu=0 v
    for task in /proc/"$pid"/task/*; do
        v=$(awk '/^voluntary_ctxt_switches/ {print $2}' "$task/status" 2>/dev/null || echo 0)
        wakeups=$((wakeups + ${v:-0}))
        v=$(cut -d' ' -f1 "$task/schedstat" 2>/dev/null || echo 0)
        cpu=$((cpu + ${v:-0}))
    done
    # utime and stime in clock ticks, for the record.
    local ticks
    ticks=$(sed 's/.*) //' /proc/"$pid"/stat | awk '{print $12 + $13}')
    echo "$wakeups $cpu $ticks"
}

window_of() {  # pid -> the id of its visible window, once it has one
    local wid=""
    for _ in $(seq 100); do
        wid=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n 1) && [ -n "$wid" ] && break
        sleep 0.1
    done
    echo "$wid"
}

idle() {
    local seconds=${1:-10}
    need xdotool
    start_x
    (cd "$work" && exec "$keldro" >/dev/null 2>&1) &
    local kpid=$!
    pids+=("$kpid")
    (cd "$work" && exec "$bare" >/dev/null 2>&1) &
    local bpid=$!
    pids+=("$bpid")
    (cd "$work" && exec "$bare" --tick >/dev/null 2>&1) &
    local tpid=$!
    pids+=("$tpid")
    local wid
    wid=$(window_of "$kpid")
    [ -n "$wid" ] || { echo "bench: keldro's window did not appear" >&2; exit 1; }
    if [ -z "$(window_of "$bpid")" ] || [ -z "$(window_of "$tpid")" ]; then
        echo "bench: a bare window did not appear" >&2
        exit 1
    fi
    sleep 2
    local clk
    clk=$(getconf CLK_TCK)
    echo "over $seconds s each; bare: the bare window idle; ticking: the bare window with a 100 ms clock"
    printf '%-8s | %-29s | %-29s | %s\n' "" "wake-ups/s" "CPU ms/s" "utime+stime ticks"
    printf '%-8s | %9s %9s %9s | %9s %9s %9s | %6s %6s %6s\n' state keldro bare ticking \
        keldro bare ticking keldro bare tick.
    for state in "set up" running paused; do
        case $state in
            running | paused)  # btStart, at 778 + 47, 624 + 15 below the 25-pixel menu bar
                xdotool mousemove --window "$wid" 825 664 click 1
                sleep 1
                ;;
        esac
        local k0 b0 t0 k1 b1 t1
        read -r -a k0 <<<"$(sample "$kpid")"
        read -r -a b0 <<<"$(sample "$bpid")"
        read -r -a t0 <<<"$(sample "$tpid")"
        sleep "$seconds"
        read -r -a k1 <<<"$(sample "$kpid")"
        read -r -a b1 <<<"$(sample "$bpid")"
        read -r -a t1 <<<"$(sample "$tpid")"
        awk -v s="$state" -v t="$seconds" \
            -v kw=$((k1[0] - k0[0])) -v bw=$((b1[0] - b0[0])) -v tw=$((t1[0] - t0[0])) \
            -v kc=$((k1[1] - k0[1])) -v bc=$((b1[1] - b0[1])) -v tc=$((t1[1] - t0[1])) \
            -v kt=$((k1[2] - k0[2])) -v bt=$((b1[2] - b0[2])) -v tt=$((t1[2] - t0[2])) \
            'BEGIN {printf "%-8s | %9.1f %9.1f %9.1f | %9.2f %9.2f %9.2f | %6d %6d %6d\n",
                    s, kw / t, bw / t, tw / t, kc / 1e6 / t, bc / 1e6 / t, tc / 1e6 / t, kt, bt, tt}'
    done
    echo "(wake-ups: voluntary context switches of all threads; CPU: scheduler run time of all" \
         "threads; ticks: utime+stime at $clk/s)"
}

ticks() {
    need valgrind
    local n1=200 n2=1200
    for mode in game bare; do
        for n in $n1 $n2; do
            (cd "$work" && QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind \
                --callgrind-out-file="$work/cg.$mode.$n" "$build/bench/bench_ticks" "$mode" "$n" \
                >/dev/null 2>&1)
        done
    done
    total() { awk '/^(summary|totals):/ {print $2; exit}' "$work/cg.$1.$2"; }
    local game bare
    game=$(( ($(total game $n2) - $(total game $n1)) / (n2 - n1) ))
    bare=$(( ($(total bare $n2) - $(total bare $n1)) / (n2 - n1) ))
    echo "instructions per tick (callgrind, ticks $n1 to $n2, repaint included):" \
         "keldro $game, bare time box $bare: $(ratio "$game" "$bare") x"
}

# Medians of RUNS runs for each table; the 25-line table is what the game itself writes at most,
# the others fill the largest file the game reads, each in a shape that is the worst for one step.
table() {
    local runs=${1:-3}
    echo "offscreen, median of $runs runs; start-up: both windows built and the main window" \
         "painted; dialog: the grid loaded from hi.txt and the dialog painted; store: the grid" \
         "merged with a rewrite of every line of hi.txt and written"
    for size in 25 "limit random" "limit ascending" "limit one-player" "limit empty"; do
        : >"$work/table.runs"
        for _ in $(seq "$runs"); do
            # shellcheck disable=SC2086 # the size is the program's one or two arguments
            (cd "$work" && QT_QPA_PLATFORM=offscreen "$build/bench/bench_table" $size 2>/dev/null) \
                >>"$work/table.runs"
        done
        local first startup dialog store peak
        first=$(head -n 1 "$work/table.runs" | sed 's/:.*//')
        startup=$(sed 's/.*start-up \([0-9.]*\) ms.*/\1/' "$work/table.runs" | median)
        dialog=$(sed 's/.*dialog \([-0-9.]*\) ms.*/\1/' "$work/table.runs" | median)
        store=$(sed 's/.*store \([-0-9.]*\) ms.*/\1/' "$work/table.runs" | median)
        peak=$(sed 's/.*peak \([0-9]*\) kB.*/\1/' "$work/table.runs" | median)
        if [ "${dialog#-}" != "$dialog" ]; then  # no dialog for a table of empty lines
            echo "$first: start-up $startup ms, peak $peak kB"
        else
            echo "$first: start-up $startup ms, dialog $dialog ms, store $store ms, peak $peak kB"
        fi
    done
}

# Under Xvfb, as a player opens it; one process per run, since only the first opening builds it.
dialog() {
    local runs=${1:-11}
    start_x
    echo "Settings > Highscores ... to the grid painted, median of $runs runs:"
    for kind in default limit accents; do
        : >"$work/dialog.runs"
        for _ in $(seq "$runs"); do
            (cd "$work" && "$build/bench/bench_dialog_open" "$kind" 2>/dev/null) >>"$work/dialog.runs"
        done
        local first second
        first=$(sed 's/.*first opening \([0-9.]*\) ms.*/\1/' "$work/dialog.runs" | median)
        second=$(sed 's/.*second \([0-9.]*\) ms.*/\1/' "$work/dialog.runs" | median)
        echo "$(head -n 1 "$work/dialog.runs" | sed 's/:.*//'): first opening $first ms," \
             "second $second ms: $(ratio "$first" "$second") x"
    done
}

# On a desktop of its own with Orca reading it (the end-to-end tests' set-up).
said() {
    local turns=${1:-1000}
    echo "resident memory of the game over $turns turns of 1 s, every draw and result said to Orca:"
    bash "$root/tests/e2e/with_orca.sh" "$build/bench/bench_said" "$turns" 2>/dev/null |
        grep -E '^(turn|announcement|SKIP|FAIL)'
}

# The seed list 1 to GAMES in four parts, one process each (the game's generator is one per
# process); each part's time a move is its own core's, and the sums make one figure.
strategy() {
    local games=${1:-10000} parts=4
    [ "$games" -ge 1 ] 2>/dev/null || { echo "bench: GAMES must be a positive number" >&2; exit 2; }
    [ "$games" -lt "$parts" ] && parts=$games
    local part=$(( (games + parts - 1) / parts )) first=1 i=0 spids=()
    while [ "$first" -le "$games" ]; do
        local n=$(( games - first + 1 < part ? games - first + 1 : part ))
        "$build/bench/bench_strategy" "$n" "$first" >"$work/strategy.$i" &
        spids+=("$!")
        first=$(( first + n ))
        i=$(( i + 1 ))
    done
    for p in "${spids[@]}"; do wait "$p"; done
    cat "$work"/strategy.* | awk '/^sums:/ {
            n += $2; sp += $5; sm += $7; ss += $9; rp += $12; gp += $14
            if ($16 > slow) slow = $16
        } END {
            printf "strategy: mean %.2f points over %d seeded games, %.1f us a move\n", sp / n, n, 1e6 * ss / sm
            printf "random: mean %.2f points over %d seeded games\n", rp / n, n
            printf "greedy: mean %.2f points over %d seeded games\n", gp / n, n
            printf "(the strategy'"'"'s slowest move: %.0f us)\n", 1e6 * slow
        }'
}

case $what in
    startup) startup "$arg" ;;
    table) table "$arg" ;;
    turns) turns "$arg" ;;
    idle) idle "$arg" ;;
    ticks) ticks ;;
    said) said "$arg" ;;
    dialog) dialog "$arg" ;;
    strategy) strategy "$arg" ;;
    all)
        startup
        turns
        idle
        ticks
        table
        dialog
        said
        strategy
        ;;
    *)
        sed -n '4,21p' "$0" >&2
        exit 2
        ;;
esac
