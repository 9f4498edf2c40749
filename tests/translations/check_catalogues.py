#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
"""Every catalogue is complete for the sources as they are now.

Each .ts is copied and brought up to date with lupdate over the game's sources (as the build's
update_translations does), so a text the code shows that no entry holds yet turns up as a new,
unfinished entry. The copy then must hold no unfinished, vanished or obsolete entry, every plural
form filled, the placeholders (%1 to %9, %n) of each translation those of its source, and lrelease
-nounfinished must report every entry finished and none left out.

  check_catalogues.py LUPDATE LRELEASE SOURCES_FILE TS_FILE...
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

PLACEHOLDER = re.compile(r"%(?:[1-9]|L?n)")


def placeholders(text):
    return sorted(set(m.replace("%Ln", "%n") for m in PLACEHOLDER.findall(text or "")))


def text_of(element):
    """The text of a <source> or <translation>, bytes lupdate wrote as <byte> elements included."""
    parts = [element.text or ""]
    for child in element:
        if child.tag == "byte":
            parts.append(chr(int(child.get("value").lstrip("x"), 16)))
        parts.append(child.tail or "")
    return "".join(parts)


def problems_in(ts_path, plurals_only):
    problems = []
    root = ET.parse(ts_path).getroot()
    if not root.get("language"):
        problems.append("the catalogue names no language")
    count = 0
    for context in root.iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            count += 1
            source = text_of(message.find("source"))
            where = "%s: %r" % (name, source)
            translation = message.find("translation")
            kind = translation.get("type")
            if kind in ("unfinished", "vanished", "obsolete"):
                problems.append("%s is %s" % (where, kind))
                continue
            numerus = message.get("numerus") == "yes"
            if plurals_only and not numerus:
                problems.append("%s is no plural, and this catalogue holds only plurals" % where)
            forms = ([text_of(f) for f in translation.iter("numerusform")] if numerus
                     else [text_of(translation)])
            if not forms or any(not f.strip() for f in forms):
                problems.append("%s has an empty translation" % where)
                continue
            want = placeholders(source)
            for form in forms:
                got = placeholders(form)
                # A plural form may leave the number out ("one blib"), nothing else.
                missing = [p for p in want if p not in got and not (numerus and p == "%n")]
                extra = [p for p in got if p not in want]
                if missing or extra:
                    problems.append("%s: %r has placeholders %s, the source %s"
                                    % (where, form, got, want))
    return count, problems


def main():
    lupdate, lrelease, sources_file, *ts_files = sys.argv[1:]
    with open(sources_file, encoding="utf-8") as f:
        sources = [line.strip() for line in f if line.strip()]
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        for ts in ts_files:
            name = os.path.basename(ts)
            plurals_only = name == "keldro_en.ts"
            copy = os.path.join(work, name)
            shutil.copyfile(ts, copy)
            options = ["-locations", "none", "-no-obsolete", "-silent"]
            if plurals_only:
                options.append("-pluralonly")
            subprocess.run([lupdate, *options, *sources, "-ts", copy], check=True)
            count, problems = problems_in(copy, plurals_only)
            release = subprocess.run(
                [lrelease, "-nounfinished", copy, "-qm", os.path.join(work, name + ".qm")],
                check=True, capture_output=True, text=True).stdout
            generated = re.search(r"Generated (\d+) translation\(s\) \((\d+) finished and "
                                  r"(\d+) unfinished\)", release)
            if not generated:
                problems.append("lrelease said no count: %r" % release)
            elif (int(generated.group(1)), int(generated.group(3))) != (count, 0):
                problems.append("lrelease made %s of %d entries, %s unfinished"
                                % (generated.group(1), count, generated.group(3)))
            ignored = re.search(r"Ignored (\d+) untranslated source text", release)
            if ignored and int(ignored.group(1)) != 0:
                problems.append("lrelease left out %s untranslated texts" % ignored.group(1))
            for problem in problems:
                print("FAIL: %s: %s" % (name, problem))
            failures += len(problems)
            if not problems:
                print("%s: %d entries, all finished" % (name, count))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
