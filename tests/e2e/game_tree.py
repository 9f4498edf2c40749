# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
"""The game's accessibility tree read over the bus, as a client of the tree alone reads it."""
import time

import pyatspi

import game_process


def pump(seconds=0.05):
    game_process.pump(seconds, 0.01)


def wait_for(what, check, fail, timeout):
    """Pumps the bus until `check` gives something true, and returns it; `fail` at `timeout`."""
    end = time.time() + timeout
    while time.time() < end:
        pump()
        value = check()
        if value:
            return value
    fail("timed out waiting for " + what)


def children(node):
    try:
        return [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:
        return []


def walk(node, depth=0):
    """Every node below `node` and `node` itself, each with its depth."""
    yield node, depth
    for child in children(node):
        if child is not None:
            yield from walk(child, depth + 1)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def role(node):
    return node.getRoleName()


def text_of(node):
    t = node.queryText()
    return t.getText(0, t.characterCount)


def application(pid):
    """The program of process `pid` on the bus, or None while it is not there yet."""
    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            pass
    return None


def menu_item(menu_bar, *path):
    """The menu item reached down `path` from `menu_bar`, by the items' names."""
    node = menu_bar
    for name in path:
        node = next(n for n, _ in walk(node) if role(n) == "menu item" and n.name == name)
    return node
