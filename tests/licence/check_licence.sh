#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# Checks of the game's licence: check_licence.sh <case>
#   headers  every tracked file that can carry a comment starts with the SPDX licence line and
#            the copyright line (after a #! line or an XML declaration)
#   text     COPYING is the GPL version 3, and the README and the AppStream file name the licence
# Environment: KELDRO_SOURCE_DIR. Exit status 77: the check cannot run here (CTest: skipped).
set -eu

src=${KELDRO_SOURCE_DIR:?}
case_name=${1:?usage: check_licence.sh <case>}
spdx='SPDX-License-Identifier: GPL-3.0-or-later'
copyright='Copyright \(C\) [0-9]{4}(-[0-9]{4})? The Keldro developers'

fail() {
    printf 'FAIL: %s\n' "$*" >&2
    exit 1
}

case $case_name in
headers)
    git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1 ||
        { echo "SKIP: $src is not a git checkout, so the tracked files are unknown"; exit 77; }
    missing=""
    for f in $(git -C "$src" ls-files); do
        case $f in
        # Images, the fuzzer's inputs and the default table are data that a comment would
        # change; the licence text and Debian's changelog, format and copyright files have no
        # comment syntax of their own (debian/copyright states every file's licence).
        *.png | *.ico | tests/data/* | resources/hi.txt | COPYING | debian/changelog | \
            debian/source/format | debian/copyright) continue ;;
        # The catalogues are written whole by lupdate, which keeps no comment of its own.
        translations/*.ts) continue ;;
        # Software centres ask for metadata under a permissive licence (its metadata_license).
        packaging/*.metainfo.xml) want='SPDX-License-Identifier: CC0-1.0' ;;
        *) want=$spdx ;;
        esac
        [ -f "$src/$f" ] || continue  # deleted in the working tree, not yet committed
        # The first lines after a #! line, an XML declaration or a DOCTYPE.
        head=$(sed -e '/^#!/d' -e '/^<?xml/d' -e '/^<!DOCTYPE/d' "$src/$f" | head -n 2)
        if ! printf '%s\n' "$head" | head -n 1 | grep -qF "$want" ||
            ! printf '%s\n' "$head" | sed -n 2p | grep -qE "$copyright"; then
            missing="$missing $f"
        fi
    done
    [ -z "$missing" ] || fail "these files do not start with '$spdx' and the copyright line:$missing"
    ;;

text)
    [ -f "$src/COPYING" ] || fail "there is no COPYING"
    grep -q '^                    GNU GENERAL PUBLIC LICENSE$' "$src/COPYING" &&
        grep -q '^                       Version 3, 29 June 2007$' "$src/COPYING" ||
        fail "COPYING is not the GNU GPL version 3"
    if [ -f /usr/share/common-licenses/GPL-3 ]; then
        cmp -s "$src/COPYING" /usr/share/common-licenses/GPL-3 ||
            fail "COPYING differs from /usr/share/common-licenses/GPL-3"
    fi
    grep -q 'GPL-3.0-or-later' "$src/README.md" || fail "the README does not name the licence"
    metainfo=$src/packaging/io.github.keldro.Keldro.metainfo.xml
    grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" ||
        fail "the AppStream file names no project_license GPL-3.0-or-later"
    grep -q '<metadata_license>CC0-1.0</metadata_license>' "$metainfo" ||
        fail "the AppStream file's metadata_license is not CC0-1.0"
    grep -q '^License: GPL-3+$' "$src/debian/copyright" ||
        fail "debian/copyright does not license the game under GPL-3+"
    ;;

*)
    fail "unknown case $case_name"
    ;;
esac
echo "PASS: $case_name"
