#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
"""A pseudo-language for the tests: every source text of a catalogue, wrapped as [!!text!!].

A text a window shows that does not come through the catalogue stays bare, and the walk over
the windows (tst_pseudo_language) finds it.

  make_pseudo.py CATALOGUE.ts OUT.ts
"""
import sys
import xml.etree.ElementTree as ET

OPEN, CLOSE = "[!!", "!!]"


def main():
    source, out = sys.argv[1:]
    tree = ET.parse(source)
    root = tree.getroot()
    for message in root.iter("message"):
        text = message.find("source")
        # Bytes lupdate wrote as <byte> elements come back as themselves.
        parts = [text.text or ""]
        for child in list(text):
            if child.tag == "byte":
                parts.append(chr(int(child.get("value").lstrip("x"), 16)))
            parts.append(child.tail or "")
        wrapped = OPEN + "".join(parts) + CLOSE
        translation = message.find("translation")
        translation.attrib.pop("type", None)
        forms = list(translation.iter("numerusform"))
        if forms:
            for form in forms:
                form.text = wrapped
        else:
            translation.text = wrapped
    tree.write(out, encoding="utf-8", xml_declaration=True)


if __name__ == "__main__":
    main()
