#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
"""A whole game played by a screen reader's means alone: the program's accessibility tree is read
and its actions pressed over the accessibility bus, with no mouse, no keys and no pixels.

blind_game.py KELDRO [--screen-reader] [--dump FILE]: run under with_bus.sh, beside it. This
client is no screen reader, so the game is the rules' game: 2-second turns, the clock running
behind the menus and the dialog, a key just after the clock's drop dropping at once, nothing said.
With --screen-reader, run under `with_bus.sh --screen-reader`: the desktop's screen reader switch
is on, and the game is the screen reader's (4-second turns, pauses, the late key, the
introduction). With --dump, the tree as it stands in mid-game is written to FILE."""
import os
import re
import shutil
import subprocess
import sys

import pyatspi
from gi.repository import GLib

import game_tree
from game_process import start_game
from game_tree import children, pump, role, showing, text_of, walk

# How long a wait for the program may take: long, since a busy machine (a package build runs
# the tests side by side) may take many seconds to start it and bring up its tree.
TIMEOUT = 60.0
exe = os.path.realpath(sys.argv[1])
dump_file = sys.argv[sys.argv.index("--dump") + 1] if "--dump" in sys.argv else None
screen_reader = "--screen-reader" in sys.argv
TURN = 4 if screen_reader else 2


def fail(message):
    print("FAIL: " + message)
    for h in heard[-30:]:
        print("  heard: %s %s %r %r" % h)
    sys.exit(1)


# Events as a screen reader receives them: (event type, role of the source, the source's name
# when the event came, the text inserted or deleted).
heard = []


def on_event(event):
    try:
        source = event.source
        detail = event.any_data if isinstance(event.any_data, str) else ""
        heard.append((event.type, source.getRoleName(), source.name or "", detail))
    except Exception:
        pass


pyatspi.Registry.registerEventListener(
    on_event, "object:property-change:accessible-name",
    "object:property-change:accessible-description", "object:text-changed", "window:create")


def wait_for(what, check, timeout=TIMEOUT):
    return game_tree.wait_for(what, check, fail, timeout)


def press(node, action="Press", opens_box=False):
    """Invokes an action by name. Qt's own menu items and buttons run their handler before they
    answer, so the reply to one that opens a modal box comes only once the box is closed
    (`opens_box`): that call is not waited for. Any other press must answer at once."""
    heard.append(("pressed", role(node), node.name, action))
    act = node.queryAction()
    names = [act.getName(i) for i in range(act.nActions)]
    if action not in names:
        fail("%s %r offers %s, not %s" % (role(node), node.name, names, action))
    try:
        act.doAction(names.index(action))
    except GLib.Error as error:
        if not opens_box:
            fail("pressing %s %r got no answer: %s" % (role(node), node.name, error.message))


# --- the program -------------------------------------------------------------------------------
program, work = start_game(exe)


def application():
    return game_tree.application(program.pid)


app = wait_for("the program on the accessibility bus", application)


def window(title):
    for node in children(application() or app):
        if node is not None and node.name == title and showing(node):
            return node
    return None


main = wait_for("the window Keldro", lambda: window("Keldro"))
board = next(n for n in children(main) if role(n) == "filler")


def on_board(predicate):
    for node in children(board):
        if predicate(node):
            return node
    fail("nothing on the board matches")


button = on_board(lambda n: role(n) == "push button" and n.name in ("Start", "Pause", "Resume"))
next_blib = on_board(lambda n: role(n) == "image" and n.name.startswith("Next blib "))
kids = children(board)
next_number = kids[kids.index(next_blib) + 1]  # the number printed on the circle
arrows = [on_board(lambda n, c=c: role(n) == "push button" and n.name == "Drop into column %d" % c)
          for c in range(1, 5)]
columns = [on_board(lambda n, c=c: role(n) == "image" and n.name.startswith("Column %d:" % c))
           for c in range(1, 5)]
bars = [on_board(lambda n, c=c: n.name.startswith("Column %d strikes:" % c)) for c in range(1, 5)]
totals = [on_board(lambda n, c=c: role(n) == "text" and n.name == "Column %d total" % c)
          for c in range(1, 5)]
score = on_board(lambda n: role(n) == "text" and n.name == "Score")
time_box = on_board(lambda n: role(n) == "text" and n.name == "Time")

# --- before the first draw ---------------------------------------------------------------------
if next_blib.name != "Next blib 0, not drawn yet" or next_number.name != "0":
    fail("before the first draw the next blib reads %r and %r" % (next_blib.name, next_number.name))
if button.name != "Start":
    fail("the button reads %r at start-up" % button.name)
for c in range(4):
    arrow = arrows[c]
    if arrow.description != "Drops the next blib into column %d at once; key %d does the same" % (
            c + 1, c + 1) or arrow.queryAction().getKeyBinding(0) != str(c + 1):
        fail("arrow %d tells %r, key %r" % (c + 1, arrow.description,
                                            arrow.queryAction().getKeyBinding(0)))

DRAWN = re.compile(r"^Next blib ([1-9]), to column ([1-4])$")


def caption(expected):
    wait_for("the button's caption %s told" % expected,
             lambda: told("object:property-change:accessible-name", expected) and
             button.name == expected)


def fresh_draw(wanted):
    """Starts or resumes, and pauses after the first tick, until the blib drawn is one of
    `wanted`; returns its number."""
    for _ in range(60):
        before = len([h for h in heard if h[2] == "Time"])
        press(button)
        caption("Pause")
        # The first tick shows the full turn and draws.
        wait_for("the first tick", lambda: len([h for h in heard if h[2] == "Time"]) > before)
        press(button)
        caption("Resume")
        drawn = wait_for("a drawn blib", lambda: DRAWN.match(next_blib.name))
        if not re.match(r"^\d[.,]\d$", text_of(time_box)):
            fail("the time box shows %r" % text_of(time_box))
        if next_number.name != drawn.group(1):
            fail("the circle shows %r, the next blib is told as %r" % (next_number.name,
                                                                          next_blib.name))
        if int(drawn.group(1)) in wanted:
            return int(drawn.group(1))
    fail("no blib among %s was drawn in 60 turns" % wanted)


# The board as this player knows it from the drops it made: blibs, total box, strikes.
model = [{"blibs": [], "total": 0, "strikes": 0} for _ in range(4)]


def column_text(c):
    m = model[c]
    if m["strikes"] >= 3:
        content = "closed"
    else:
        content = ", ".join(str(v) for v in m["blibs"]) or "empty"
    return "Column %d: %s; total %d; strikes %d of 3" % (c + 1, content, m["total"], m["strikes"])


def drop(c, value):
    """Presses the arrow of column c and checks what the tree then tells about the column."""
    m = model[c]
    m["blibs"].append(value)
    total = sum(m["blibs"])
    points = 0
    if total > 20 or (len(m["blibs"]) == 5 and total != 20):
        m["strikes"] += 1
        m["total"] = total if m["strikes"] == 3 else 0
        m["blibs"] = []
    elif total == 20:
        points, m["total"], m["blibs"] = 1, 0, []
    else:
        m["total"] = total
    expected_score = int(text_of(score)) + points
    press(arrows[c])
    wait_for("column %d to read %r (it reads %r)" % (c + 1, column_text(c), columns[c].name),
             lambda: columns[c].name == column_text(c))
    if text_of(totals[c]) != str(m["total"]):
        fail("column %d's total box shows %r, the model %d" % (c + 1, text_of(totals[c]),
                                                              m["total"]))
    if int(text_of(score)) != expected_score:
        fail("the score box shows %r, expected %d" % (text_of(score), expected_score))
    # Names are read from the screen reader's own copy, which only the program's events renew.
    bar = "Column %d strikes: %d of 3%s" % (c + 1, m["strikes"], ", closed" if m["strikes"] == 3 else "")
    wait_for("the strike bar to read %r (it reads %r)" % (bar, bars[c].name),
             lambda: bars[c].name == bar)
    told_next = "Next blib %d, to column %d" % (value, c + 1)
    wait_for("the next blib to read %r (it reads %r)" % (told_next, next_blib.name),
             lambda: next_blib.name == told_next)


def told(event_type, name, detail=None):
    """Whether an event came from a node whose name then began with `name`."""
    return any(h[0].startswith(event_type) and h[2].startswith(name) and
               (detail is None or h[3] == detail) for h in heard)


def dump(path):
    """The nodes on screen, one a line: role | name | description | the text a box shows."""
    with open(path, "w") as out:
        for node, depth in walk(main):
            if showing(node):
                shown = text_of(node) if role(node) == "text" else ""
                out.write("%s%s | %s | %s | %s\n" % ("  " * depth, role(node), node.name,
                                                     node.description, shown.replace("\n", " ")))


def close_all_columns():
    value = fresh_draw({1, 2, 3, 6, 7, 8, 9})
    for c in range(4):
        while model[c]["strikes"] < 3:
            strikes = model[c]["strikes"]
            drop(c, value)
            if model[c]["strikes"] > strikes:
                bar = "Column %d strikes: %d of 3" % (c + 1, model[c]["strikes"])
                wait_for("the strike told", lambda: told("object:property-change:accessible-name", bar))
            if dump_file and c == 1 and model[c]["strikes"] == 1 and len(model[c]["blibs"]) == 2:
                dump(dump_file)  # mid-game: a column closed, one with a strike and two blibs
            if c == 3 and model[c]["strikes"] == 3:
                return
        wait_for("the closed column told", lambda: told(
            "object:property-change:accessible-name", "Column %d: closed" % (c + 1)))


def answer(title, text, button_name, opens_box=False):
    box = wait_for("the box " + title, lambda: window(title))
    texts = [n.name for n, _ in walk(box) if role(n) == "label"]
    if text not in texts:
        fail("the box %r tells %r" % (title, texts))
    ok = next((n for n, _ in walk(box) if role(n) == "push button" and n.name == button_name), None)
    if ok is None:
        fail("the box %r has no button %r" % (title, button_name))
    press(ok, opens_box=opens_box)
    wait_for("the box %s to close" % title, lambda: window(title) is None)


def score_points(count, value):
    """Scores `count` points with blibs of `value` (4 or 5), one column each."""
    for c in range(count):
        for _ in range(20 // value):
            drop(c, value)


# --- the game a screen reader gets, or the rules' game ------------------------------------------
menu_bar = next(n for n in children(main) if role(n) == "menu bar")


def menu_item(*path):
    return game_tree.menu_item(menu_bar, *path)




def checked(node):
    return node.getState().contains(pyatspi.STATE_CHECKED)


def notices():
    """The messages the game has given the screen reader to say: the labels of its
    notifications."""
    return [n.name for n, _ in walk(main) if role(n) == "label" and n.name and any(
        role(up) == "notification" for up in [n.parent] if up is not None)]


def time_told(since):
    """The texts the time box was told to show, from index `since` of what was heard."""
    return [h[3] for h in heard[since:] if h[0].startswith("object:text-changed:insert") and
            h[2] == "Time"]


times = {c: menu_item("Settings", "Time interval", "%d sec" % c) for c in (1, 2, 4)}
if [checked(times[c]) for c in (1, 2, 4)] != [c == TURN for c in (1, 2, 4)]:
    fail("at start-up the turn items are checked %s, not %d sec alone" % (
        [c for c in (1, 2, 4) if checked(times[c])], TURN))
# The introduction goes out once the window has the focus, as a desktop gives it.
xdotool = shutil.which("xdotool")
if xdotool:
    subprocess.run([xdotool, "search", "--sync", "--onlyvisible", "--name", "^Keldro$",
                    "windowfocus", "--sync"], check=True, timeout=TIMEOUT, capture_output=True)
INTRO = ("Turns of 4 seconds for a screen reader, Settings, Time interval changes them. Keys "
         "Space starts and pauses, 1 to 4 drop the blib, F5 tells the board, F1 all keys")
if screen_reader:
    wait_for("the introduction", lambda: INTRO in notices())
else:
    pump(1.0)
    if notices() or any(role(n) in ("status bar", "notification") for n, _ in walk(main)):
        fail("with no screen reader the game made notifications: %s" % notices())

# The first tick after Start shows the whole turn.
mark = len(heard)
press(button)
caption("Pause")
wait_for("the first tick", lambda: time_told(mark))
if time_told(mark)[0] not in ("%d,0" % TURN, "%d.0" % TURN):
    fail("the first tick showed %r, not a turn of %d s" % (time_told(mark)[0], TURN))

# The high-score dialog over the running game: the clock runs on behind it unless a screen
# reader runs, which has the game paused.
press(menu_item("Settings", "Highscores ..."), opens_box=True)
dialog = wait_for("the high-score dialog", lambda: window("Keldro HighScores"))
mark = len(heard)
pump(1.0)
if screen_reader:
    if button.name != "Resume" or time_told(mark):
        fail("behind the dialog the button reads %r and the time went on %s" % (
            button.name, time_told(mark)))
elif button.name != "Pause" or len(time_told(mark)) < 5:
    fail("behind the dialog the button reads %r and the time showed only %s" % (
        button.name, time_told(mark)))
press(next(n for n, _ in walk(dialog) if role(n) == "push button" and n.name == "Close"))
wait_for("the dialog to close", lambda: window("Keldro HighScores") is None)
if screen_reader:
    press(button)
    caption("Pause")

# A menu opened over the running game, as the high-score dialog.
settings = next(n for n in children(menu_bar) if role(n) == "menu item" and n.name == "Settings")
scores_item = menu_item("Settings", "Highscores ...")
press(settings, "ShowMenu", opens_box=True)
wait_for("the Settings menu", lambda: showing(scores_item))
mark = len(heard)
pump(1.0)
ran_on = time_told(mark)
behind = button.name
press(settings, "ShowMenu", opens_box=True)
wait_for("the Settings menu to close", lambda: not showing(scores_item))
if screen_reader:
    if behind != "Resume" or ran_on:
        fail("behind the menu the button reads %r and the time went on %s" % (behind, ran_on))
    press(button)
    caption("Pause")
elif behind != "Pause" or len(ran_on) < 5:
    fail("behind the menu the button reads %r and the time showed only %s" % (behind, ran_on))

# A key pressed just after the clock dropped a blib: it drops one more, unless a screen reader
# runs, for whose player it came too late.
if xdotool:
    def board_names():
        return [c.name for c in columns]
    mark = len(heard)
    wait_for("a drop by the clock", lambda: any(
        h[0].startswith("object:property-change:accessible-name") and
        re.match(r"^Column \d: ", h[2]) for h in heard[mark:]), TURN * 2 + TIMEOUT)
    before = board_names()
    subprocess.run([xdotool, "key", "1"], check=True, timeout=TIMEOUT)
    if screen_reader:
        wait_for("the key told it came too late",
                 lambda: any(t.startswith("too late, ") for t in notices()))
        if columns[0].name != before[0]:
            fail("a late key changed column 1: %r to %r" % (before[0], columns[0].name))
    else:
        wait_for("the key's drop into column 1", lambda: columns[0].name != before[0], 1.5)

press(button)
caption("Resume")
# The clock dropped blibs meanwhile: the game that is checked starts afresh.
press(menu_item("Game", "New"))
wait_for("a new game", lambda: button.name == "Start" and text_of(score) == "0" and all(
    c.name.startswith("Column %d: empty" % (i + 1)) for i, c in enumerate(columns)))
heard.clear()

# --- the first game: a point, strikes, every column closed, game over --------------------------
score_points(1, fresh_draw({4, 5}))
close_all_columns()
answer("Game over", "No more column available: End of game!", "OK")
wait_for("the button disabled", lambda: button.name == "Start" and not button.getState().contains(
    pyatspi.STATE_SENSITIVE))
highscore = on_board(lambda n: role(n) == "text" and n.name == "Highscore")
if text_of(highscore) != "1":
    fail("the best score shows %r after the game" % text_of(highscore))

# --- the second game, the table of best scores, and leaving through the menu -------------------
press(menu_item("Game", "New"))
wait_for("a new game", lambda: button.name == "Start" and button.getState().contains(
    pyatspi.STATE_SENSITIVE) and text_of(score) == "0")
model = [{"blibs": [], "total": 0, "strikes": 0} for _ in range(4)]
score_points(2, fresh_draw({4, 5}))
if not told("object:text-changed:insert", "Score", "2") or text_of(score) != "2":
    fail("the score's change was not told")

press(menu_item("Settings", "Highscores ..."), opens_box=True)
dialog = wait_for("the high-score dialog", lambda: window("Keldro HighScores"))
grid = next(n for n, _ in walk(dialog) if role(n) == "table")
if grid.name != "Highscores":
    fail("the grid is named %r" % grid.name)
cells = grid.queryTable()
headers = [cells.getColumnHeader(col).name for col in range(cells.nColumns)]
rows = [[cells.getAccessibleAt(row, col).name for col in range(cells.nColumns)]
        for row in range(2)]
# Scores stand right-aligned by blanks, as the grid shows them.
if headers != ["Name", "Highscore"] or rows != [["Ann", "    30"], ["Eve", "     1"]]:
    fail("the grid reads %r under %r" % (rows, headers))
press(next(n for n, _ in walk(dialog) if role(n) == "push button" and n.name == "Close"))
wait_for("the dialog to close", lambda: window("Keldro HighScores") is None)

# A table that has gone away is reported, and the game goes on.
table = os.path.join(work, "hi.txt")
os.rename(table, table + ".away")
question = "Do you want to save your score before exiting the program ?"
press(menu_item("Game", "Exit"), opens_box=True)
answer("Keldro highscores", question, "Yes", opens_box=True)
answer("keldro", "File not found.\n\nPress OK to ignore and risk data corruption.\n"
       "Press Abort to kill the program.", "OK")
if program.poll() is not None or window("Keldro") is None:
    fail("the program ended after the failed save")
os.rename(table + ".away", table)
press(menu_item("Game", "Exit"), opens_box=True)
answer("Keldro highscores", question, "Yes")
try:
    code = program.wait(TIMEOUT)
except subprocess.TimeoutExpired:
    program.kill()
    fail("the program did not end after Exit")
with open(table, "rb") as f:
    saved = f.read()
if code != 0 or saved != b"last,Eve\r\nAnn,30\r\nEve,2\r\n":
    fail("exit code %d, hi.txt %r" % (code, saved))
print("PASS: two games played through the accessibility tree alone")
