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
# The lock a save killed at its lock leaves, for each kind of table: read and write for whom the
# table gives write, in the table's group, also where the folder gives new files another group.
# folder mode, table mode, the lock expected
for row in "2775 0644 600" "2775 0664 660" "2775 0666 666" "0777 0664 660" "0777 0666 666"; do
    set -- $row
    reset
    [ "$1" = 2775 ] || chown 0:0 "$game"
    chmod "$1" "$game" && chmod "$2" "$game/hi.txt"
    (cd "$game" && as "$ann" sh -c "umask 077 && exec strace -f -o /dev/null -e trace=fcntl \
        -e inject=fcntl:signal=KILL:when=1 '$program' Ann 50" >/dev/null 2>&1)
    lock=$(stat -c '%a %g' "$game/hi.lck" 2>/dev/null)
    [ "$lock" = "$3 $group" ] ||
        fail "folder $1, table $2: the lock left is '$lock', not '$3 $group'"
    other=$(cd "$game" && as "$bob" "$program" Bob 7)
    want=saved
    [ "$2" = 0644 ] && want="Access denied"  # Bob may not write that table
    [ "$other" = "$want" ] || fail "folder $1, table $2: Bob's save: $other"
done
echo "$kills kills"
[ "$kills" -gt 20 ] || fail "too few kills landed to prove anything"
[ "$failures" -eq 0 ] && echo "all held" || echo "$failures checks failed"
[ "$failures" -eq 0 ]
