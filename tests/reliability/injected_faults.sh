#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# One save with a system call made to fail by strace: what the player is told, and what the
# folder holds after. A flush that fails is a save that failed, even the folder's after the
# rename; a call a signal interrupted is made again. So is a step that gives the new table the
# old one's mode, group or access list: none is said done, and the table keeps all three.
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
# The mode, group and access list of a file, on one line.
describe() {
    printf '%s ' "$(stat -c '%a %u:%g' "$1")"
    if command -v getfacl >/dev/null; then getfacl -cnp "$1" 2>/dev/null | tr '\n' ' '; fi
}

# label, injection (none: no fault), expected message, what to make of the folder first
kept() {
    local label=$1 inject=$2 message=$3 setup=$4 said before after entries
    rm -rf "$work/game" && mkdir "$work/game" && printf '%s' "$table" >"$work/game/hi.txt"
    "$setup" "$work/game"
    before=$(describe "$work/game/hi.txt")
    if [ -n "$inject" ]; then
        said=$(cd "$work/game" && strace -f -o /dev/null -e inject="$inject" "$save_once" Bob 5 \
            2>"$work/strace.log")
    else
        said=$(cd "$work/game" && "$save_once" Bob 5)
    fi
    after=$(describe "$work/game/hi.txt")
    entries=$(cd "$work/game" && ls -A | tr '\n' ' ')
    local want=$table
    [ "$message" = saved ] && want=$saved
    if [ "$said" != "$message" ] || [ "$(cat "$work/game/hi.txt")" != "${want%$'\n'}" ] ||
        [ "$after" != "$before" ] || [ "$entries" != "hi.txt " ]; then
        echo "FAILED: $label: told \"$said\" (want \"$message\"); mode, group, list: $after" \
            "(want $before); folder: $entries"
        failures=$((failures + 1))
    else
        echo "ok: $label: \"$said\", table $after"
    fi
}

group_table() { chmod 0640 "$1/hi.txt" && chown 4242:4243 "$1/hi.txt"; }
shared_table() { chmod 0660 "$1/hi.txt" && setfacl -m u:4244:rw "$1/hi.txt"; }
# The folder's default list would give the new file an access list the table has not.
listed_folder() { setfacl -d -m u:4244:r "$1" && chmod 0640 "$1/hi.txt" && setfacl -b "$1/hi.txt"; }

kept "the table's mode cannot be given" fchmod:error=EIO:when=2 "Input/output error" group_table
kept "the table's mode is refused" fchmod:error=EPERM:when=2 "Access denied" group_table
kept "the lock's mode cannot be given" fchmod:error=EIO:when=1 "Input/output error" group_table
if [ "$(id -u)" -eq 0 ]; then
    kept "owner and group kept" "" saved group_table
    kept "the owner and group cannot be given" fchown:error=EPERM "Access denied" group_table
    kept "the owner and group fail" fchown:error=EIO "Input/output error" group_table
else
    echo "skipped the owner and group: only root may give a file another owner"
fi
if command -v setfacl >/dev/null && setfacl -m u:4244:r "$work" 2>/dev/null; then
    kept "an access list kept" "" saved shared_table
    kept "the access list cannot be copied" fsetxattr:error=EIO "Input/output error" shared_table
    kept "no room for the access list" fsetxattr:error=ENOSPC "Disk Full" shared_table
    kept "the access list is refused" fsetxattr:error=EPERM "Access denied" shared_table
    kept "the folder's default list taken off" "" saved listed_folder
    kept "the folder's default list stays on" fremovexattr:error=EIO "Input/output error" \
        listed_folder
else
    echo "skipped the access lists: no setfacl, or no access lists here"
fi
[ "$failures" -eq 0 ] && echo "all held" || echo "$failures checks failed"
[ "$failures" -eq 0 ]
