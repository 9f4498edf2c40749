#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# The test command's counting (scripts/results.py) on real CTest JUnit output: a pass, a
# failure, a skip by exit code 77 and one by GoogleTest's skip line; a stage's own one-test file
# for each exit code; a file that was never written. Skipped tests must count as skipped, never
# as passed, and a failure must come with its name and the end of its output.
#   check_results.sh SOURCE_DIR
set -uo pipefail
src=${1:?usage: check_results.sh SOURCE_DIR}
results="python3 $src/scripts/results.py"
command -v python3 >/dev/null || { echo "SKIP: python3 is not installed"; exit 77; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

mkdir "$tmp/project"
cat >"$tmp/project/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(counted NONE)
enable_testing()
add_test(NAME passes COMMAND sh -c "echo fine")
add_test(NAME fails COMMAND sh -c "echo first line; echo 'the <reason> & more'; exit 3")
add_test(NAME skips_by_code COMMAND sh -c "echo 'no tool here'; exit 77")
set_tests_properties(skips_by_code PROPERTIES SKIP_RETURN_CODE 77)
add_test(NAME skips_by_line COMMAND sh -c "echo '[  SKIPPED ] needs a user'")
set_tests_properties(skips_by_line PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
CMAKE
cmake -S "$tmp/project" -B "$tmp/build" >/dev/null || fail "the sample project does not configure"
ctest --test-dir "$tmp/build" --output-junit "$tmp/ctest.xml" >/dev/null 2>&1
[ -s "$tmp/ctest.xml" ] || fail "CTest wrote no JUnit file"

# A stage's own results, by exit code.
echo "stage output" >"$tmp/stage.log"
for code in 0 1 77; do
    $results single "$tmp/stage-$code.xml" "stage $code" "$code" "$tmp/stage.log" ||
        fail "no one-test file for exit code $code"
done

while IFS='|' read -r files expected; do
    set -- $files
    got=$($results count "${@/#/$tmp/}")
    [ "$got" = "$expected" ] || fail "count of $files is '$got', expected '$expected'"
done <<'ROWS'
ctest.xml|1 1 2
stage-0.xml|1 0 0
stage-1.xml|0 1 0
stage-77.xml|0 0 1
never-written.xml|0 1 0
ctest.xml stage-0.xml stage-1.xml stage-77.xml|2 2 3
ROWS

failures=$($results failures "$tmp/ctest.xml" "$tmp/stage-1.xml" "$tmp/stage-77.xml")
for line in "FAILED: fails" "  | the <reason> & more" "FAILED: stage 1" "  | stage output"; do
    grep -qxF "$line" <<<"$failures" || fail "the failures do not show '$line':
$failures"
done
grep -q "passes\|skips\|stage 77" <<<"$failures" && fail "a test that did not fail is named:
$failures"
echo "PASS: results counted from JUnit, skips as skips, failures with their output"
