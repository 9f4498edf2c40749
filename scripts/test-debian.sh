#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# Builds the Debian package from a clean copy of the tree, as a packager would, and checks it:
# lintian --pedantic says nothing on the binary and the source package, the package holds
# Debian's layout for games, and (as root) it installs, starts from its menu entry under Xvfb
# with a fresh HOME, and purges cleanly.
# Skips, with exit code 77, when Debian's packaging tools are missing. With KELDRO_JUNIT set, each
# check is written there as a test of its own.
#   scripts/test-debian.sh [output dir]   (default: build-debian beside this script's parent)
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$root/build-debian}
jobs=${KELDRO_JOBS:-$(nproc)}

for tool in dpkg-buildpackage:dpkg-dev dh:debhelper lintian:lintian; do
    if ! command -v "${tool%%:*}" >/dev/null; then
        echo "Debian package tests skipped: ${tool%%:*} not found (Debian package ${tool##*:})."
        exit 77
    fi
done

passes=0 failures=0
checks=()  # "state<TAB>what" for each check, in order
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
    checks+=("fail	$*")
}
pass() {
    echo "PASS: $*"
    passes=$((passes + 1))
    checks+=("pass	$*")
}
skip() {
    echo "SKIP: $*"
    checks+=("skip	$*")
}
# The checks as JUnit, one test each, named by what they check.
write_junit() {
    [ -n "${KELDRO_JUNIT:-}" ] || return 0
    local entry state what
    xml() { sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g' -e 's/"/\&quot;/g' <<<"$1" |
        tr -d '\000-\010\013\014\016-\037'; }
    {
        echo '<?xml version="1.0" encoding="UTF-8"?>'
        echo '<testsuite name="debian">'
        for entry in "${checks[@]}"; do
            state=${entry%%	*}
            what=$(xml "${entry#*	}")
            case $state in
            pass) echo "<testcase name=\"debian: $(head -n 1 <<<"$what")\" status=\"run\"/>" ;;
            skip) echo "<testcase name=\"debian: $(head -n 1 <<<"$what")\" status=\"notrun\"><skipped/></testcase>" ;;
            *) echo "<testcase name=\"debian: $(head -n 1 <<<"$what")\" status=\"fail\"><failure/><system-out>$what</system-out></testcase>" ;;
            esac
        done
        echo '</testsuite>'
    } >"$KELDRO_JUNIT"
}
trap write_junit EXIT

version=$(sed -n 's/^project(keldro VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || { echo "FAIL: $root/CMakeLists.txt names no keldro version"; exit 1; }
arch=$(dpkg --print-architecture)
deb_name=keldro_${version}-1_$arch.deb

# The same command a packager types, in a copy holding only what the repository holds: the
# tracked files as they are now, with no build directory and nothing a developer left around;
# without git, the same files (scripts/source-files).
# Only what an earlier run made goes, whatever else the output folder holds.
src=$out/keldro-$version
rm -rf "$src" "$out"/keldro_* "$out"/keldro-dbgsym_* "$out/unpacked" "$out/home"
mkdir -p "$src"
(cd "$root" && bash scripts/source-files | tar --null --no-recursion -T - -cf -) | tar -x -C "$src" ||
    { echo "FAIL: cannot copy the source files into $src"; exit 1; }

echo "== apt-get build-dep (simulated) resolves the build dependencies"
if ! apt-get build-dep -s "$src" >"$out/build-dep.log" 2>&1; then
    cat "$out/build-dep.log"
    fail "apt-get build-dep cannot resolve debian/control's Build-Depends"
else
    pass "build dependencies resolve"
fi

# The source package too, as an upload would carry it: the tracked files without debian/ as the
# upstream tarball, debian/ beside it. Lintian reads debian/copyright and debian/control there.
echo "== the source package, and lintian --pedantic on it"
tar -C "$out" --exclude="keldro-$version/debian" -cJf "$out/keldro_$version.orig.tar.xz" \
    "keldro-$version"
if ! (cd "$src" && dpkg-source -b .) >"$out/source.log" 2>&1; then
    cat "$out/source.log"
    fail "dpkg-source cannot build the source package"
else
    lintian --pedantic "$out/keldro_${version}-1.dsc" 2>&1 |
        grep -vx 'running with root privileges is not recommended!' >"$out/lintian-source.log"
    cat "$out/lintian-source.log"
    if [ -s "$out/lintian-source.log" ]; then
        fail "lintian --pedantic reports findings on the source package
$(cat "$out/lintian-source.log")"
    else
        pass "lintian --pedantic prints nothing on the source package"
    fi
fi

echo "== scripts/package: dpkg-buildpackage -us -uc -b, the test suite run by dh_auto_test"
start=$(date +%s)
if ! DEB_BUILD_OPTIONS="parallel=$jobs" bash "$src/scripts/package" >"$out/build.log" 2>&1; then
    # The tests dh_auto_test ran, from their JUnit file; else the end of the log.
    junit=$(find "$src" -maxdepth 2 -name keldro-tests.xml -path '*/obj-*' | head -n 1)
    failed_tests=""
    if [ -n "$junit" ] && command -v python3 >/dev/null; then
        failed_tests=$(python3 "$root/scripts/results.py" failures "$junit")
    fi
    tail -n 40 "$out/build.log"
    fail "the package did not build (whole log: $out/build.log)
${failed_tests:-$(tail -n 40 "$out/build.log")}"
    echo "keldro debian: $passes passed, $failures failed"
    exit 1
fi
echo "built in $(($(date +%s) - start)) s"
deb=$out/$deb_name
changes=$out/keldro_${version}-1_$arch.changes
[ -f "$deb" ] || fail "no $deb_name: $(ls "$out")"
[ -f "$changes" ] || fail "no $(basename "$changes")"

echo "== lintian --pedantic"
# Its one remark about being run as root is no finding about the package.
lintian --pedantic "$changes" 2>&1 | grep -vx 'running with root privileges is not recommended!' \
    >"$out/lintian.log"
cat "$out/lintian.log"
if [ -s "$out/lintian.log" ]; then
    fail "lintian --pedantic reports findings on the package
$(cat "$out/lintian.log")"
else
    pass "lintian --pedantic prints nothing"
fi
# Each override says why, in the comment line just above it.
for overrides in "$src"/debian/*.lintian-overrides "$src"/debian/source/lintian-overrides; do
    [ -f "$overrides" ] || continue
    awk -v file="${overrides#"$src"/}" '
        /^#/ { reason = 1; next }
        /^[[:space:]]*$/ { reason = 0; next }
        !reason { print file ": no reason above: " $0; bad = 1 }
        { reason = 0 }
        END { exit bad }' "$overrides" >"$out/overrides.log" ||
        fail "overrides without a reason above them: $(cat "$out/overrides.log")"
done

echo "== the package's files"
dpkg-deb -c "$deb" | tee "$out/contents.txt"
actual=$(awk '$1 !~ /^d/ {sub(/^\./, "", $6); print $6}' "$out/contents.txt" | sort)
expected=$(sort <<EOF
/usr/games/keldro
/usr/lib/games/keldro/keldro
/usr/lib/games/keldro/keldro-sound.so
/usr/share/games/keldro/hi.txt
/usr/share/applications/keldro.desktop
/usr/share/metainfo/io.github.keldro.Keldro.metainfo.xml
/usr/share/man/man6/keldro.6.gz
/usr/share/doc/keldro/copyright
/usr/share/doc/keldro/changelog.Debian.gz
/usr/share/lintian/overrides/keldro
$(for n in 16 32 48 64 128 256; do echo "/usr/share/icons/hicolor/${n}x$n/apps/keldro.png"; done)
EOF
)
if [ "$actual" = "$expected" ]; then
    pass "the package holds Debian's layout for games"
else
    fail "the package's files differ from the layout:
$(diff <(echo "$expected") <(echo "$actual"))"
fi
grep -q '^-rwxr-xr-x .* \./usr/games/keldro$' "$out/contents.txt" ||
    fail "/usr/games/keldro is not executable"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = keldro ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version-1" ] || fail "Version '$(field Version)' is not $version-1"
[ "$(field Section)" = games ] || fail "Section is '$(field Section)'"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\.invalid\>$ ]] ||
    fail "Maintainer '$(field Maintainer)' is not a name and an address at a .invalid domain"
depends=$(field Depends)
for dep in libc6 libqt6widgets6 qt6-qpa-plugins; do
    grep -q "$dep" <<<"$depends" || fail "Depends lacks $dep: '$depends'"
done
# The hardening flags reached the compiler and the program: fortified calls and a stack
# protector, a position-independent executable, full RELRO with immediate binding.
grep -E '^/usr/bin/c\+\+ .* -c .*/mainwindow/main\.cpp$' "$out/build.log" >"$out/compile.txt"
for flag in -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Werror=format-security; do
    grep -q -- "$flag" "$out/compile.txt" || fail "the game was compiled without $flag"
done
mkdir -p "$out/unpacked"
dpkg-deb -x "$deb" "$out/unpacked"
program=$out/unpacked/usr/lib/games/keldro/keldro
# (Each listing goes to a file first: grep -q would cut the pipe short.)
readelf -d "$program" >"$out/dynamic.txt"
readelf -lW "$program" >"$out/segments.txt"
readelf -W --dyn-syms "$program" >"$out/symbols.txt"
grep -q 'FLAGS_1.*NOW.*PIE' "$out/dynamic.txt" || fail "the program is not a PIE linked with -z now"
grep -q 'GNU_RELRO' "$out/segments.txt" || fail "the program has no RELRO segment"
grep -q '__stack_chk_fail@' "$out/symbols.txt" || fail "the program has no stack protector"
grep -qx 'Exec=/usr/games/keldro' "$out/unpacked/usr/share/applications/keldro.desktop" ||
    fail "the menu entry does not start /usr/games/keldro"

# Install, start from the menu entry, purge: this changes the system, so only as root, and only
# where no keldro package is installed already. Two checks at once (two clones, or CI beside a
# developer) take turns, and each waits for dpkg's lock while other installs run.
echo "== install, start from the menu entry, purge"
if [ "$(id -u)" -eq 0 ] && [ -d /run/lock ]; then
    exec 7>/run/lock/keldro-package-check.lock
    flock 7
fi
apt_lock=(-o DPkg::Lock::Timeout=900)
installed=$(dpkg-query -W -f='${Status}' keldro 2>/dev/null || true)
if [ "$(id -u)" -ne 0 ]; then
    skip "installing the package needs root"
elif [ -n "$installed" ] && [ "$installed" != "unknown ok not-installed" ] &&
    [ "$installed" != "purge ok not-installed" ]; then
    skip "a keldro package is already on this system ($installed); it is left alone"
elif ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
    skip "starting the game needs Xvfb and xdotool (Debian packages xvfb, xdotool)"
else
    xpid="" gpid="" SESSION_BUS_PID=""
    cleanup() {
        [ -n "$gpid" ] && kill "$gpid" 2>/dev/null
        [ -n "$SESSION_BUS_PID" ] && kill "$SESSION_BUS_PID" 2>/dev/null
        [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
        dpkg-query -W keldro >/dev/null 2>&1 &&
            DEBIAN_FRONTEND=noninteractive apt-get purge -y -q "${apt_lock[@]}" keldro >/dev/null 2>&1
    }
    trap 'cleanup; write_junit' EXIT
    if ! DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${apt_lock[@]}" "$deb" \
        >"$out/install.log" 2>&1
    then
        cat "$out/install.log"
        fail "the package does not install"
    else
        pass "the package installs"
        home=$out/home
        mkdir -p "$home"
        . "$root/scripts/xvfb.sh"
        start_xvfb || fail "no virtual display"
        xpid=$XVFB_PID
        start_session_bus || fail "no session bus"
        display=${DISPLAY:-}
        exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/keldro.desktop)
        # A desktop session's environment, with neither /usr/games nor a build tree's overrides.
        env -i HOME="$home" DISPLAY="$display" PATH=/usr/bin:/bin LANG=C.UTF-8 \
            DBUS_SESSION_BUS_ADDRESS="${DBUS_SESSION_BUS_ADDRESS:-}" \
            sh -c "exec $exec_line" >"$out/game.log" 2>&1 &
        gpid=$!
        wid=""
        for _ in $(seq 150); do
            wid=$(DISPLAY=$display xdotool search --onlyvisible --name '^Keldro$' 2>/dev/null |
                head -n 1)
            [ -n "$wid" ] && break
            sleep 0.1
        done
        if [ -z "$wid" ]; then
            fail "the game's window did not appear: $(cat "$out/game.log")"
        else
            pass "the menu entry's '$exec_line' opens the game's window"
        fi
        cmp -s "$home/.local/share/keldro/hi.txt" /usr/share/games/keldro/hi.txt ||
            fail "the fresh HOME did not get the default table"
        kill "$gpid" 2>/dev/null
        wait "$gpid" 2>/dev/null
        gpid=""
        if ! DEBIAN_FRONTEND=noninteractive apt-get purge -y -q "${apt_lock[@]}" keldro \
            >"$out/purge.log" 2>&1; then
            cat "$out/purge.log"
            fail "the package does not purge"
        fi
        left=$(dpkg-query -W -f='${Status}' keldro 2>/dev/null || true)
        case $left in "" | *not-installed) ;; *) fail "after purge dpkg still knows keldro: $left" ;; esac
        for f in $expected; do
            [ ! -e "$f" ] || fail "$f is left after the purge"
        done
        for d in /usr/lib/games/keldro /usr/share/games/keldro /usr/share/doc/keldro; do
            [ ! -e "$d" ] || fail "$d is left after the purge"
        done
        [ -f "$home/.local/share/keldro/hi.txt" ] || fail "the purge removed the player's table"
        pass "the package purges cleanly"
    fi
fi

echo "keldro debian: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
