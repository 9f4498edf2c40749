#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# Every .cpp and .h of the source package (scripts/source-files) in the given folders is in the
# build's lists: BUILT_LIST holds, one a line, the files that the build's targets name.
#   check_sources_built.sh SOURCE_DIR BUILT_LIST FOLDER...
set -uo pipefail
src=${1:?usage: check_sources_built.sh SOURCE_DIR BUILT_LIST FOLDER...}
built=${2:?usage: check_sources_built.sh SOURCE_DIR BUILT_LIST FOLDER...}
shift 2
fail() {
    echo "FAIL: $*"
    exit 1
}
[ $# -gt 0 ] || fail "no folders to check"
[ -s "$built" ] || fail "$built is missing or empty: configure the build again"
folders=$(printf '%s|' "$@")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

bash "$src/scripts/source-files" "$src" | tr '\0' '\n' |
    grep -E "^(${folders%|})/.*\.(cpp|h)$" | LC_ALL=C sort >"$tmp/files.txt" ||
    fail "no sources found under $* in $src"
LC_ALL=C sort -u "$built" >"$tmp/built.txt"
LC_ALL=C comm -23 "$tmp/files.txt" "$tmp/built.txt" >"$tmp/unbuilt.txt"
[ -s "$tmp/unbuilt.txt" ] &&
    fail "these files are in no target's sources; add each to its folder's list in the top
CMakeLists.txt (the widget layer) or in cmake/plain_sources.cmake (the plain parts):
$(cat "$tmp/unbuilt.txt")"
echo "PASS: the build lists all $(wc -l <"$tmp/files.txt") sources and headers under $*"
