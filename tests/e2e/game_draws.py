# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
"""The draws the window shows, as its accessibility events tell them to a second client."""
import re
import time

import pyatspi

DRAWN = re.compile(r"^Next blib ([1-9]), to column ([1-4])$")


class Draws:
    """Listens from its making: ("turn", time) when the time box shows a whole turn of `turn`
    seconds, which is when a blib is drawn, and ("next", time, value, column) when the next
    blib's name changes, at a draw or when a drop moves the star. Call it for the draws."""

    def __init__(self, turn):
        self.shown = []
        self._whole_turn = re.compile(r"^%d[.,]0$" % turn)
        pyatspi.Registry.registerEventListener(
            self._on_event, "object:property-change:accessible-name",
            "object:text-changed:insert")

    def _on_event(self, event):
        try:
            if event.type.startswith("object:text-changed:insert"):
                if event.source.name == "Time" and self._whole_turn.match(str(event.any_data)):
                    self.shown.append(("turn", time.time()))
                return
            name = event.any_data if isinstance(event.any_data, str) else event.source.name
        except Exception:
            return
        m = DRAWN.match(name)
        if m:
            self.shown.append(("next", time.time(), int(m.group(1)), int(m.group(2))))

    def __call__(self, since=0):
        """(time, value, column) of each draw from event `since` on: the next blib named in the
        same tick as the whole turn shown, or, for a draw equal to the one before, the name it
        already had."""
        shown = self.shown
        found = []
        for i in range(since, len(shown)):
            e = shown[i]
            if e[0] != "turn":
                continue
            after = [n for n in shown[i + 1:i + 3] if n[0] == "next" and n[1] - e[1] < 0.05]
            before = [n for n in shown[:i] if n[0] == "next"]
            if after or before:
                n = (after or before[-1:])[0]
                found.append((e[1], n[2], n[3]))
        return found
