#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# One save with a system call made to fail by strace: what the player is told, and what the
# folder holds after. A flush that fails is a save that failed, even the folder's after the
# rename; a call a signal interrupted is made again.
#   injected_faults.sh SAVE_ONCE
set -uo pipefail
save_once=$(realpath "${1:?usage: injected_faults.sh SAVE_ONCE}")
command -v strace >/dev/null || { echo "skipped: no strace"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
table=$'last,Ann\r\nAnn,30\r\n'
saved=$'last,Bob\r\nAnn,30\r\nBob,5\r\n'
failures=0

# label, injection, expected message, expected table, expected folder listing
check() {
    local label=$1 inject=$2 message=$3 expected=$4 listing=$5 said got entries
    rm -rf "$work/game" && mkdir "$work/game" && printf '%s' "$table" >"$work/game/hi.txt"
    # The loader opens and reads libraries too: those calls are aimed at the table alone.
    local only=()
    case ${inject%%:*} in openat | read) only=(-P hi.txt) ;; esac
    said=$(cd "$work/game" && strace -f -o /dev/null "${only[@]}" -e inject="$inject" \
        "$save_once" Bob 5 2>"$work/strace.log")
    got=$(cat "$work/game/hi.txt")
    entries=$(cd "$work/game" && ls -A | tr '\n' ' ')
    if [ "$said" != "$message" ] || [ "$got" != "${expected%$'\n'}" ] ||
        [ "$entries" != "$listing" ]; then
        echo "FAILED: $label: told \"$said\" (want \"$message\"), folder: $entries(want $listing)"
        failures=$((failures + 1))
    else
        echo "ok: $label: \"$said\""
    fi
}

check "the table's flush fails" fsync:error=EIO:when=1 "Input/output error" "$table" "hi.txt "
check "the folder's flush after the rename fails" fsync:error=EIO:when=2 \
    "Input/output error" "$saved" "hi.txt "
check "the rename fails" renameat,renameat2,rename:error=EIO "Input/output error" "$table" \
    "hi.txt "
check "the disk is full at the flush" fsync:error=ENOSPC:when=1 "Disk Full" "$table" "hi.txt "
check "opening is interrupted" openat:error=EINTR:when=1..3 saved "$saved" "hi.txt "
check "a flush is interrupted" fsync:error=EINTR:when=1 saved "$saved" "hi.txt "
check "a write is interrupted" write:error=EINTR:when=1 saved "$saved" "hi.txt "
check "a read is interrupted" read:error=EINTR:when=1 saved "$saved" "hi.txt "
[ "$failures" -eq 0 ] && echo "all held" || echo "$failures checks failed"
[ "$failures" -eq 0 ]
