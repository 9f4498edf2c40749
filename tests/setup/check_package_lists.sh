#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# The install lists of scripts/deps.sh and debian/control's relations must agree:
#   - what the package needs to build the game (its build dependencies outside the nocheck
#     profile) is all in the start command's list, so the game builds wherever the package does;
#   - the start command's list holds nothing the package does not build with or depend on, but
#     the compiler and make (build-essential);
#   - every build dependency is in the test command's lists, so the suite's package stage finds
#     them installed.
#   check_package_lists.sh SOURCE_DIR
set -uo pipefail
src=${1:?usage: check_package_lists.sh SOURCE_DIR}
. "$src/scripts/deps.sh"

# A relation field of a stanza, one package a line: "name" or "name nocheck".
relations() {  # field, first stanza's key ("Source" or "Package")
    awk -v field="$1" -v key="$2" '
        /^[A-Za-z-]+:/ { in_field = 0 }
        $0 ~ "^" key ":" { in_stanza = 1 }
        /^$/ { in_stanza = 0 }
        in_stanza && $0 ~ "^" field ":" { in_field = 1; sub("^" field ":", "") }
        in_field { text = text " " $0 }
        END {
            n = split(text, items, ",")
            for (i = 1; i <= n; i++) {
                item = items[i]
                gsub(/^[[:space:]]+|[[:space:]]+$/, "", item)
                if (item == "" || item ~ /^\$\{/) continue
                name = item
                sub(/[[:space:](<:].*/, "", name)
                print name (item ~ /<!nocheck>/ ? " nocheck" : "")
            }
        }' "$src/debian/control"
}

build_depends=$(relations Build-Depends Source | grep -v '^debhelper-compat')
depends=$(relations Depends Package)
[ -n "$build_depends" ] || { echo "FAIL: no Build-Depends read from debian/control"; exit 1; }

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
in_list() {  # package, list...
    local want=$1 pkg
    shift
    for pkg in "$@"; do [ "$pkg" = "$want" ] && return 0; done
    return 1
}

while read -r pkg profile; do
    if [ -z "$profile" ] && ! in_list "$pkg" "${GAME_PACKAGES[@]}"; then
        fail "the game builds with $pkg (Build-Depends), which the start command does not install"
    fi
    in_list "$pkg" "${GAME_PACKAGES[@]}" "${TEST_PACKAGES[@]}" ||
        fail "the test command does not install the build dependency $pkg"
done <<<"$build_depends"

for pkg in "${GAME_PACKAGES[@]}"; do
    case $pkg in g++ | make) continue ;; esac
    grep -qx "$pkg\( nocheck\)\?" <<<"$build_depends" || grep -qx "$pkg" <<<"$depends" ||
        fail "the start command installs $pkg, which debian/control neither builds with nor depends on"
done

[ "$failures" -eq 0 ] && echo "the install lists agree with debian/control"
[ "$failures" -eq 0 ]
