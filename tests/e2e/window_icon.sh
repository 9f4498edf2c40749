#!/usr/bin/env bash
# window_icon.sh <keldro> <scale> <sizes...>: starts keldro under Xvfb at QT_SCALE_FACTOR=<scale>
# and checks that its window offers the icon (_NET_WM_ICON) at exactly the given pixel sizes.
set -u
exe=$(realpath "$1")
scale=$2
shift 2
want="$*"
for tool in Xvfb xdotool xprop; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
xpid="" apid=""
cleanup() {
    [ -n "$apid" ] && kill "$apid" 2>/dev/null
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb.sh"
start_xvfb || fail "no virtual display"
xpid=$XVFB_PID

printf 'last,Ann\r\nAnn,30\r\n' >"$work/hi.txt"
(cd "$work" && QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale exec "$exe") &
apid=$!

wid=""
for _ in $(seq 100); do
    wid=$(xdotool search --onlyvisible --name '^Keldro$' 2>/dev/null | head -n 1)
    [ -n "$wid" ] && break
    sleep 0.1
done
[ -n "$wid" ] || fail "the main window did not appear"

got=$(xprop -id "$wid" _NET_WM_ICON | sed -n 's/.*Icon (\([0-9]*\) x \([0-9]*\)).*/\1x\2/p' |
    tr '\n' ' ' | sed 's/ $//')
expected=$(for n in $want; do printf '%sx%s ' "$n" "$n"; done | sed 's/ $//')
[ "$got" = "$expected" ] || fail "at scale $scale the window offers '$got', expected '$expected'"
echo "PASS: scale $scale offers $got"
