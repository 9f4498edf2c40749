#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
"""Reads the suite's results from JUnit files (CTest's --output-junit, or a stage's own).

  results.py failures FILE...        names each failed test and the last lines of its output
  results.py count FILE...           prints "passed failed skipped" over all the files
  results.py single FILE NAME STATUS LOG
                                     writes a JUnit file of one test (STATUS: the exit code,
                                     77 meaning skipped) with LOG as its output

A file that is missing or cannot be read counts as one failed test, so a stage that died
before writing its results is never counted as nothing.
"""
import re
import sys
import xml.etree.ElementTree as ET
from xml.sax.saxutils import escape, quoteattr

TAIL_LINES = 40


def outcome(case):
    if case.find("skipped") is not None:
        return "skipped"
    if case.get("status") == "fail" or case.find("failure") is not None \
            or case.find("error") is not None:
        return "failed"
    if case.get("status") in (None, "run"):
        return "passed"
    return "failed"  # not run for another reason, e.g. a missing program


def cases(path):
    """(name, outcome, output) for each test in the file; one failure when it is unreadable."""
    try:
        tree = ET.parse(path)
    except (OSError, ET.ParseError) as error:
        return [(path, "failed", "no results: %s" % error)]
    found = []
    for case in tree.iter("testcase"):
        out = case.findtext("system-out") or ""
        failure = case.find("failure")
        if failure is not None and failure.get("message"):
            out += "\n" + failure.get("message")
        found.append((case.get("name", "?"), outcome(case), out))
    return found


def main(argv):
    if len(argv) >= 2 and argv[1] == "failures":
        for path in argv[2:]:
            for name, result, out in cases(path):
                if result != "failed":
                    continue
                print("FAILED: %s" % name)
                lines = out.rstrip("\n").splitlines()
                if lines:
                    print("  last lines of its output:")
                    for line in lines[-TAIL_LINES:]:
                        print("  | " + line)
        return 0
    if len(argv) >= 2 and argv[1] == "count":
        totals = {"passed": 0, "failed": 0, "skipped": 0}
        for path in argv[2:]:
            for _, result, _ in cases(path):
                totals[result] += 1
        print(totals["passed"], totals["failed"], totals["skipped"])
        return 0
    if len(argv) == 6 and argv[1] == "single":
        path, name, status, log = argv[2:]
        try:
            with open(log, encoding="utf-8", errors="replace") as f:
                out = f.read()
        except OSError:
            out = ""
        out = re.sub("[\x00-\x08\x0b\x0c\x0e-\x1f]", "?", out)  # not allowed in XML
        if status == "0":
            inner, state = "", "run"
        elif status == "77":
            inner, state = '<skipped message="exit code 77"/>', "notrun"
        else:
            inner, state = "<failure message=%s/>" % quoteattr("exit code " + status), "fail"
        with open(path, "w", encoding="utf-8") as f:
            f.write('<?xml version="1.0" encoding="UTF-8"?>\n<testsuite name=%s>\n'
                    '<testcase name=%s status="%s">%s<system-out>%s</system-out></testcase>\n'
                    '</testsuite>\n' % (quoteattr(name), quoteattr(name), state, inner,
                                        escape(out)))
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
