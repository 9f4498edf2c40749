#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
"""Help > Hint and Game > Demo in the real program, read over the accessibility bus as a screen
reader reads it, with real keys from the X server.

demo_game.py KELDRO STRATEGY_CHOICE: run under with_bus.sh --screen-reader, since only a screen
reader hears the hint said. The hint must mark the column that
the strategy chooses for the board as the tree tells it, in the tree and in what is said; the
demo at 1-second turns must drop at least 20 blibs in 30 seconds and score, stop at a key with
the game paused, and leave hi.txt byte for byte as it was."""
import os
import re
import subprocess
import sys

import pyatspi

import game_tree
from game_process import TABLE, start_game
from game_tree import children, pump, role, showing, text_of, walk

TIMEOUT = 60.0
exe = os.path.realpath(sys.argv[1])
choice = os.path.realpath(sys.argv[2])
heard = []


def fail(message):
    print("FAIL: " + message)
    for h in heard[-20:]:
        print("  heard: %s %s %r" % h)
    sys.exit(1)


def on_event(event):
    try:
        heard.append((event.type, event.source.getRoleName(), event.source.name or ""))
    except Exception:
        pass


pyatspi.Registry.registerEventListener(on_event, "object:property-change:accessible-name")


def wait_for(what, check, timeout=TIMEOUT):
    return game_tree.wait_for(what, check, fail, timeout)


def press(node):
    act = node.queryAction()
    act.doAction(0)


program, work = start_game(exe)


def application():
    return game_tree.application(program.pid)


app = wait_for("the program on the accessibility bus", application)
main = wait_for("the main window", lambda: next(
    (n for n in children(application()) if n is not None and role(n) == "frame" and showing(n)),
    None))
if main.name != "Keldro":
    fail("the window is titled %r" % main.name)
board = next(n for n in children(main) if role(n) == "filler")
menu_bar = next(n for n in children(main) if role(n) == "menu bar")


def on_board(predicate):
    return next((n for n in children(board) if predicate(n)), None)


def menu_item(*path):
    return game_tree.menu_item(menu_bar, *path)


button = on_board(lambda n: role(n) == "push button" and n.name in ("Start", "Pause", "Resume"))
next_blib = on_board(lambda n: role(n) == "image" and n.name.startswith("Next blib "))
arrows = [on_board(lambda n, c=c: role(n) == "push button" and n.name == "Drop into column %d" % c)
          for c in range(1, 5)]
columns = [on_board(lambda n, c=c: role(n) == "image" and n.name.startswith("Column %d:" % c))
           for c in range(1, 5)]
score = on_board(lambda n: role(n) == "text" and n.name == "Score")
COLUMN = re.compile(r"^Column \d: (.*); total (\d+); strikes (\d) of 3$")
DRAWN = re.compile(r"^Next blib ([1-9]), to column ([1-4])$")


def said(text):
    """Whether an announcement node holds `text` on screen, as the screen reader is given it."""
    for node, _ in walk(main):
        if role(node) == "notification" and showing(node):
            if any(label.name == text for label in children(node)):
                return True
    return False


# --- the hint ----------------------------------------------------------------------------------
# A few blibs on the board first, so that the hint has a board to read.
press(button)
wait_for("the first draw", lambda: DRAWN.match(next_blib.name))
press(button)
wait_for("the pause", lambda: button.name == "Resume")
for c in (0, 0, 1, 2):
    press(arrows[c])
    pump(0.2)
drawn = wait_for("a blib on display", lambda: DRAWN.match(next_blib.name))
board_state = []
for c in range(4):
    m = COLUMN.match(columns[c].name)
    if not m:
        fail("column %d reads %r" % (c + 1, columns[c].name))
    blibs = [] if m.group(1) in ("empty", "closed") else m.group(1).split(", ")
    board_state.append("%d,%s,%s" % (len(blibs), m.group(2), m.group(3)))
expected = subprocess.run([choice, drawn.group(1)] + board_state, capture_output=True, text=True,
                          check=True).stdout.strip()
before = [c.name for c in columns] + [text_of(score)]
press(menu_item("Help", "Hint"))
star = wait_for("the hint's star", lambda: on_board(
    lambda n: role(n) == "image" and n.name.startswith("Hint: column") and showing(n)))
if star.name != "Hint: column " + expected:
    fail("the hint reads %r; the strategy chooses column %s for %s on %s" %
         (star.name, expected, drawn.group(1), board_state))
wait_for("the hint said", lambda: said("hint, column " + expected))
if [c.name for c in columns] + [text_of(score)] != before:
    fail("the hint changed the board")

# --- the demo ----------------------------------------------------------------------------------
press(menu_item("Settings", "Time interval", "1 sec"))
pump(0.3)
press(menu_item("Game", "Demo"))
wait_for("the demo's title", lambda: main.name == "Keldro - demo")
wait_for("the demo running", lambda: button.name == "Pause")


def drops():
    return len([h for h in heard if h[1] == "image" and COLUMN.match(h[2])])


start = drops()
pump(30)
dropped = drops() - start
points = int(text_of(score))
if dropped < 20 or points < 1:
    fail("in 30 s of 1-second turns the demo dropped %d blibs and scored %d" % (dropped, points))
if main.name != "Keldro - demo":
    fail("the title reads %r while the demo plays" % main.name)

# Any key stops it, and the game is paused.
window_id = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(program.pid)],
                           capture_output=True, text=True).stdout.split()[0]
subprocess.run(["xdotool", "windowfocus", "--sync", window_id], check=True)
pump(0.3)
subprocess.run(["xdotool", "key", "x"], check=True)
wait_for("the demo to stop", lambda: button.name == "Resume" and main.name == "Keldro")
stopped = drops()
pump(3)
if drops() != stopped:
    fail("blibs dropped after the demo stopped")

# A demo's score is nobody's: leaving asks nothing and saves nothing.
press(menu_item("Game", "Exit"))
try:
    code = program.wait(TIMEOUT)
except subprocess.TimeoutExpired:
    fail("the program did not end after Exit: a question was asked")
with open(os.path.join(work, "hi.txt"), "rb") as f:
    table = f.read()
if code != 0 or table != TABLE:
    fail("exit code %d, hi.txt %r" % (code, table))
print("PASS: the hint marks the strategy's column, told and said; the demo dropped %d blibs and "
      "scored %d in 30 s, stopped at a key, and hi.txt is as it was" % (dropped, points))
