#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# The README's commands on a new machine: a minimal Debian 12 (debootstrap's minbase, nothing
# added) gets this checkout's committed files, and there, in a clean environment, no display,
#   - bash scripts/play builds the game and ends with its no-display message;
#   - the test command's list installs, and with it the Windows tests pass with no LANG set, the
#     fuzz target builds and runs, every build folder of the suite configures and the package's
#     build dependencies are met.
# The bare system is made once and kept as a tarball in the cache, so a rerun starts in seconds;
# the downloaded packages are kept beside it. Mounts live in a mount namespace of their own and
# go with it; the tree is removed whatever happens. Exits 77 when it cannot run here.
#   scripts/test-fresh-machine.sh
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=${KELDRO_JOBS:-$(nproc)}
suite=bookworm
arch=$(dpkg --print-architecture 2>/dev/null || echo amd64)

skip() {
    echo "fresh-machine test skipped: $*"
    exit 77
}
[ "$(id -u)" -eq 0 ] || skip "making a Debian system with debootstrap needs root"
command -v debootstrap >/dev/null || skip "debootstrap not found (Debian package debootstrap)"
command -v unshare >/dev/null || skip "unshare not found (Debian package util-linux)"

# The mirrors this machine's apt uses, from either form of sources list.
mirror_for() {  # suite
    local files=() file found
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] && files+=("$file")
    done
    [ ${#files[@]} -gt 0 ] || return 0
    found=$(awk -v suite="$1" '
        # A deb822 stanza ends at a blank line or with its file.
        function stanza_end(   n, s, j) {
            if (enabled_no) uris = ""
            enabled_no = 0
            n = split(suites, s, /[[:space:]]+/)
            for (j = 2; j <= n; j++) if (s[j] == suite && uris != "") { print uris; exit }
            uris = ""; suites = ""
        }
        FNR == 1 { stanza_end() }
        /^deb[[:space:]]/ {
            i = 2
            if ($2 ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
            if ($(i + 1) == suite) { print $i; exit }
        }
        /^URIs:/ { uris = $2 }
        /^Suites:/ { suites = $0 }
        /^Enabled:[[:space:]]*no/ { enabled_no = 1 }
        /^[[:space:]]*$/ { stanza_end() }
        END { stanza_end() }' "${files[@]}" 2>/dev/null | head -n 1)
    echo "$found"
}
mirror=$(mirror_for "$suite")
mirror=${mirror:-http://deb.debian.org/debian}
security=$(mirror_for "$suite-security")

cache=${XDG_CACHE_HOME:-$HOME/.cache}/keldro
base=$cache/debian-$suite-minbase
tarball=$base/debian-$suite-minbase-$arch.tar.gz
debs=$cache/debian-$suite-$arch-debs
mkdir -p "$base" "$debs"

start=$(date +%s)
tree=$(mktemp -d /var/tmp/keldro-fresh.XXXXXX) || exit 1
inside=""
cleanup() {
    # The namespace's first process takes every other one in it along when it ends, and its
    # mounts with them.
    if [ -n "$inside" ]; then
        kill -KILL "$inside" 2>/dev/null  # it ignores TERM while its child runs
        wait "$inside" 2>/dev/null
    fi
    # Nothing is mounted here outside the namespace; --one-file-system guards against a mount
    # that outlived it all the same.
    rm -rf --one-file-system "$tree"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The bare system, made once: several runs at once take turns to make it.
exec 8>"$base/.lock"
flock 8
if [ ! -s "$tarball" ]; then
    echo "== debootstrap --variant=minbase $suite from $mirror (once; kept in $base)"
    made=$(mktemp -d /var/tmp/keldro-debootstrap.XXXXXX) || exit 1
    if ! debootstrap --variant=minbase --arch="$arch" "$suite" "$made" "$mirror" \
        >"$base/debootstrap.log" 2>&1; then
        tail -n 30 "$base/debootstrap.log"
        rm -rf --one-file-system "$made"
        echo "FAIL: debootstrap could not make a $suite system (whole log: $base/debootstrap.log)"
        exit 1
    fi
    tar -C "$made" --numeric-owner -czf "$tarball.part" . && mv "$tarball.part" "$tarball"
    rm -rf --one-file-system "$made"
    echo "made the bare system in $(($(date +%s) - start)) s"
fi
exec 8>&-
tar -C "$tree" --numeric-owner -xzf "$tarball" || { echo "FAIL: cannot unpack $tarball"; exit 1; }
echo "== a bare $suite system in $tree, unpacked in $(($(date +%s) - start)) s"

# What the machine needs from outside: its package sources and a name server.
{
    echo "deb $mirror $suite main"
    echo "deb $mirror $suite-updates main"
    [ -n "$security" ] && echo "deb $security $suite-security main"
} >"$tree/etc/apt/sources.list"
cp -L /etc/resolv.conf "$tree/etc/resolv.conf"

# The checkout's files as they are committed; without git, the source package's files.
mkdir -p "$tree/root/keldro"
if command -v git >/dev/null && git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$root" archive --format=tar HEAD | tar -x -C "$tree/root/keldro" ||
        { echo "FAIL: cannot copy the committed files"; exit 1; }
else
    (cd "$root" && bash scripts/source-files | tar --null --no-recursion -T - -cf -) |
        tar -x -C "$tree/root/keldro"
fi

# The steps inside, each in a clean environment as a new user's shell would have it.
cat >"$tree/root/steps.sh" <<'EOF'
set -uo pipefail
cd /root/keldro
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}
# Runs a command with its output in a log, shown in part when it fails.
step() {  # log name, command...
    local log=/root/$1.log started=$SECONDS
    shift
    echo "== $*"
    "$@" >"$log" 2>&1 && { echo "   ($((SECONDS - started)) s)"; return 0; }
    tail -n 40 "$log"
    return 1
}

# As a player types it: it builds the game alone and, with no display, says so (and exits 1).
echo "== bash scripts/play"
bash scripts/play >/root/play.log 2>&1
tail -n 12 /root/play.log
echo "   ($SECONDS s)"
grep -q 'there is no display' /root/play.log ||
    fail "bash scripts/play did not end with its no-display message"
[ -x build/keldro ] || fail "bash scripts/play did not build the game"
[ ! -e build/tests ] || fail "bash scripts/play configured the tests"
plugin=$(find /usr/lib -path '*/qt6/plugins/platforms/libqxcb.so' | head -n 1)
if [ -z "$plugin" ]; then
    fail "after the start command's install there is no Qt X11 platform plug-in"
elif ldd "$plugin" | grep 'not found'; then
    fail "Qt's X11 platform plug-in misses the libraries above"
fi

# The test command's list: what each stage of the suite builds with is there. The stages are
# built, or configured where a build would take long, rather than run a second time.
step deps bash scripts/deps.sh test || fail "the test command's install list does not install"
step windows bash scripts/test-windows.sh --store-only || fail "the Windows tests fail with no LANG set"
step fuzz bash scripts/fuzz.sh 5 || fail "the fuzz target does not build and run"
step build cmake -S . -B build -DKELDRO_TESTS=ON ||
    fail "the build folder build does not configure with the tests"
step asan cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKELDRO_SANITIZE=ON -DKELDRO_TESTS=ON ||
    fail "the build folder build-asan does not configure"
step builddeps dpkg-checkbuilddeps ||
    fail "the test command's list lacks build dependencies of the package"
exit "$failed"
EOF

# Mounts made inside a private mount namespace vanish with it, and the processes of a PID
# namespace of its own with its first one, whatever ends the run.
echo "== the README's commands inside, with env -i and no display"
unshare --mount --propagation private --pid --fork --kill-child bash -c '
    set -e
    tree=$1 debs=$2
    mount -t proc proc "$tree/proc"
    mount --rbind /dev "$tree/dev"
    mount --bind "$debs" "$tree/var/cache/apt/archives"
    exec chroot "$tree" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin \
        KELDRO_JOBS="$3" /bin/bash /root/steps.sh
' fresh "$tree" "$debs" "$jobs" &
inside=$!
wait "$inside"
status=$?
inside=""
echo "fresh-machine test took $(($(date +%s) - start)) s"
exit "$status"
