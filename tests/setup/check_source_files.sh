#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# The source package's files (scripts/source-files) are the same with or without git: a copy of
# the tree without .git, holding what builds, package builds and the Windows stage leave in a
# tree, lists exactly the files the tree lists; so does that copy made a git checkout.
#   check_source_files.sh SOURCE_DIR
set -uo pipefail
src=${1:?usage: check_source_files.sh SOURCE_DIR}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}
list() { bash "$src/scripts/source-files" "$1" | tr '\0' '\n' | LC_ALL=C sort; }

list "$src" >"$tmp/files.txt" || fail "scripts/source-files failed on $src"
grep -qx 'CMakeLists.txt' "$tmp/files.txt" || fail "no CMakeLists.txt among the source files"
grep -qx 'debian/control' "$tmp/files.txt" || fail "no debian/control among the source files"

tree=$tmp/keldro
mkdir "$tree"
(cd "$src" && bash scripts/source-files | tar --null --no-recursion -T - -cf -) | tar -x -C "$tree" ||
    fail "cannot copy the source files"
# What a build, a package build and the Windows stage leave behind.
planted=(
    dist/keldro-1.0-setup.exe dist/keldro-1.0-windows-x86_64.zip build/CMakeCache.txt
    build-asan/tests/tst_store build-results/main.xml build-debian/keldro_1.0-1.dsc
    obj-x86_64-linux-gnu/keldro debian/keldro/usr/games/keldro debian/.debhelper/generated/x
    debian/tmp/usr/games/keldro debian/files debian/keldro.substvars
    debian/keldro.debhelper.log debian/debhelper-build-stamp out/x mainwindow/keldro.ui.user
)
for f in "${planted[@]}"; do
    mkdir -p "$tree/$(dirname "$f")"
    printf 'MZ\220\0' >"$tree/$f"
done

list "$tree" >"$tmp/without-git.txt" || fail "scripts/source-files failed without git"
diff "$tmp/files.txt" "$tmp/without-git.txt" >"$tmp/diff.txt" ||
    fail "without git the source files differ (< the tree, > the copy without git):
$(cat "$tmp/diff.txt")"

if command -v git >/dev/null; then
    git -C "$tree" init -q && git -C "$tree" add -A ||
        fail "cannot make the copy a git checkout"
    list "$tree" >"$tmp/with-git.txt" || fail "scripts/source-files failed with git"
    diff "$tmp/files.txt" "$tmp/with-git.txt" >"$tmp/diff.txt" ||
        fail "with git the source files differ (< the tree, > the checkout):
$(cat "$tmp/diff.txt")"
fi
echo "PASS: $(wc -l <"$tmp/files.txt") source files, the same with and without git"
