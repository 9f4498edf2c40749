#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# A save killed at every step, by strace, in a folder two players share as a group (2775, the
# table 0664 of their group), the killed player's umask 027: after each kill the table is the old
# or the new one, a lock left behind gives read and write to the group and nobody else, a
# scratch file left behind is the killed player's alone until it holds the whole new table, and
# the other player's next save lands
# and leaves the table alone in the folder. Needs root, to be users nobody else is.
#   killed_steps.sh SAVE_ONCE
set -uo pipefail
save_once=$(realpath "${1:?usage: killed_steps.sh SAVE_ONCE}")
[ "$(id -u)" -eq 0 ] || { echo "skipped: users of their own need root"; exit 77; }
command -v strace >/dev/null || { echo "skipped: no strace"; exit 77; }
command -v setpriv >/dev/null || { echo "skipped: no setpriv (util-linux)"; exit 77; }
unused() {
    local id=$1
    while getent passwd "$id" >/dev/null || getent group "$id" >/dev/null; do id=$((id + 1)); done
    echo "$id"
}
ann=$(unused 64200)
bob=$(unused $((ann + 1)))
group=$(unused $((bob + 1)))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
# A copy the players can reach: the build tree may lie in root's own home.
mkdir "$work/bin" && cp "$save_once" "$work/bin/" && chmod 755 "$work/bin"
program=$work/bin/$(basename "$save_once")
game=$work/game
old=$'last,Ann\r\nAnn,30\r\n'
new=$'last,Ann\r\nAnn,50\r\n'
failures=0
kills=0

as() {
    local who=$1
    shift
    setpriv --reuid="$who" --regid="$who" --groups="$group" "$@"
}

reset() {
    rm -rf "$game" && mkdir "$game" && chown "$ann:$group" "$game" && chmod 2775 "$game"
    printf '%s' "$old" >"$game/hi.txt"
    chown "$ann:$group" "$game/hi.txt" && chmod 0664 "$game/hi.txt"
}

fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

for call in openat newfstatat linkat fchown fchmod fcntl flistxattr fgetxattr fsetxattr \
    fremovexattr read write fsync renameat unlinkat close; do
    for n in $(seq 1 200); do
        reset
        said=$(cd "$game" && as "$ann" sh -c "umask 027 && exec strace -f -o /dev/null \
            -e trace=$call -e inject=$call:signal=KILL:when=$n '$program' Ann 50" 2>/dev/null)
        # Its n-th call came after the save, or never: every such call has had its kill.
        [ "$said" = saved ] && break
        kills=$((kills + 1))
        where="killed at $call #$n"
        got=$(cat "$game/hi.txt")
        [ "$got" = "${old%$'\n'}" ] || [ "$got" = "${new%$'\n'}" ] || fail "$where: a torn table"
        if [ -e "$game/hi.lck" ] || [ -L "$game/hi.lck" ]; then
            lock=$(stat -c '%a %g' "$game/hi.lck")
            [ "$lock" = "660 $group" ] || fail "$where: the lock left is $lock, not 660 $group"
        fi
        # The scratch file is given the table's mode only once it holds the whole new table.
        if [ -e "$game/hi.tmp" ]; then
            scratch=$(stat -c '%a %u' "$game/hi.tmp")
            [ "$scratch" = "600 $ann" ] ||
                { [ "$scratch" = "664 $ann" ] && [ "$(cat "$game/hi.tmp")" = "${new%$'\n'}" ]; } ||
                fail "$where: the scratch file left is $scratch"
        fi
        other=$(cd "$game" && as "$bob" sh -c "umask 027 && exec '$program' Bob 7")
        [ "$other" = saved ] || fail "$where: Bob's next save: $other"
        entries=$(cd "$game" && ls -A | tr '\n' ' ')
        [ "$entries" = "hi.txt " ] || fail "$where: after Bob's save the folder holds $entries"
        grep -q $'^Bob,7\r$' "$game/hi.txt" || fail "$where: Bob's score is not in the table"
    done
    [ "$n" -lt 200 ] || fail "more than 200 calls of $call"
done
echo "$kills kills"
[ "$kills" -gt 20 ] || fail "too few kills landed to prove anything"
[ "$failures" -eq 0 ] && echo "all held" || echo "$failures checks failed"
[ "$failures" -eq 0 ]
