#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
"""A game on a desktop in another language, read through the accessibility tree and compared
with the catalogues: the program's own (translations/keldro_<language>.ts) and Qt's, which words
the boxes' buttons. The start-up error report, the menus and their items, the board, the screen
reader's first message, the high-score dialog, a game played to its end with its game-over box,
and the exit question; then hi.txt holds what the English game writes (LANGUAGE en: the
English game itself, its texts the sources).

language_game.py KELDRO LANGUAGE LOCALE CATALOGUE QT_CATALOGUE LCONVERT: run under with_bus.sh.
"""
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

import pyatspi
from gi.repository import GLib

import game_process
import game_tree
from game_tree import children, pump, role, showing, text_of as text

TIMEOUT = 60.0
exe, language, locale, catalogue, qt_catalogue, lconvert = sys.argv[1:7]
said = []  # names of the nodes that came and went, as a screen reader is told of them


def fail(message):
    print("FAIL: " + message)
    for s in said[-int(os.environ.get("KELDRO_TOLD", "20")):]:
        print("  told: %r" % (s,))
    sys.exit(1)


# --- the catalogues ----------------------------------------------------------------------------
def text_of_element(element):
    parts = [element.text or ""]
    for child in element:
        if child.tag == "byte":
            parts.append(chr(int(child.get("value").lstrip("x"), 16)))
        parts.append(child.tail or "")
    return "".join(parts)


def read_catalogue(path):
    entries = {}
    for context in ET.parse(path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            translation = message.find("translation")
            forms = [text_of_element(f) for f in translation.iter("numerusform")]
            entries[(name, text_of_element(message.find("source")))] = (
                forms if message.get("numerus") == "yes" else text_of_element(translation))
    return entries


ours = read_catalogue(catalogue)
if language == "en":
    # English words only its plurals: every other text is its source, as any catalogue lists it.
    sources = read_catalogue(os.path.join(os.path.dirname(catalogue), "keldro_de.ts"))
    ours = {**{key: key[1] for key in sources}, **ours}
with tempfile.TemporaryDirectory() as scratch:
    qt_ts = os.path.join(scratch, "qtbase.ts")
    subprocess.run([lconvert, "-i", qt_catalogue, "-o", qt_ts], check=True)
    theirs = read_catalogue(qt_ts)


def fill(text, *args):
    """%1, %2 ... as QString::arg puts them in; those beyond `args` stay."""
    def arg(m):
        n = int(m.group(1))
        return str(args[n - 1]) if n <= len(args) else m.group(0)
    return re.sub(r"%([1-9])", arg, text)


def tr(context, source, *args):
    translation = ours.get((context, source))
    if language == "en" and translation is None:
        translation = source  # English texts are their own sources
    if not isinstance(translation, str) or not translation:
        fail("the catalogue has no %s entry %r" % (context, source))
    return fill(translation, *args)


def qt_button(source):
    """A standard button's text as Qt's catalogue gives it, and as its accessible name reads."""
    translation = theirs.get(("QPlatformTheme", source))
    if language == "en" and not translation:
        translation = source
    if not translation:
        fail("Qt's catalogue has no button %r" % source)
    return translation.replace("&", "")


# --- the tree ----------------------------------------------------------------------------------
def on_event(event):
    try:
        said.append((event.type, event.source.getRoleName(), event.source.name or ""))
    except Exception:
        pass


pyatspi.Registry.registerEventListener(
    on_event, "object:property-change:accessible-name", "object:children-changed",
    "object:state-changed:showing", "window:create")


def wait_for(what, check, timeout=TIMEOUT):
    return game_tree.wait_for(what, check, fail, timeout)


def walk(node):
    return (n for n, _ in game_tree.walk(node))


def press(node, opens_box=False):
    act = node.queryAction()
    names = [act.getName(i) for i in range(act.nActions)]
    for action in ("Press", "Toggle", "Click"):
        if action in names:
            break
    else:
        fail("%s %r offers %s" % (role(node), node.name, names))
    try:
        act.doAction(names.index(action))
    except GLib.Error as error:
        if not opens_box:
            fail("pressing %s %r got no answer: %s" % (role(node), node.name, error.message))


work = tempfile.mkdtemp()
environment = dict(os.environ, LANGUAGE=language, LANG=locale)
environment.pop("LC_ALL", None)
environment.pop("LC_MESSAGES", None)
program = subprocess.Popen([exe], cwd=work, env=environment)


def application():
    return game_tree.application(program.pid)


def window(title):
    """The shown window of that title; None also once the program has gone from the bus, as it
    does when the last box's answer ends it."""
    app = application()
    for node in children(app) if app else []:
        try:
            if node is not None and node.name == title and showing(node):
                return node
        except Exception:  # the node went with its program
            return None
    return None


def answer(title, expected_text, buttons, press_button, opens_box=False):
    """Checks the box titled `title`: its text and its buttons, and presses one."""
    box = wait_for("the box %r" % title, lambda: window(title))
    texts = [n.name for n in walk(box) if role(n) == "label"]
    if expected_text not in texts:
        fail("the box %r tells %r, the catalogue %r" % (title, texts, expected_text))
    shown = sorted(n.name for n in walk(box) if role(n) == "push button")
    if shown != sorted(buttons):
        fail("the box %r has the buttons %r, Qt's catalogue %r" % (title, shown, buttons))
    press(next(n for n in walk(box) if role(n) == "push button" and n.name == press_button),
          opens_box)
    wait_for("the box %r to close" % title, lambda: window(title) is None)


try:
    wait_for("the program on the accessibility bus", application)

    # --- the error report at start-up: no table yet ----------------------------------------------
    report = (tr("rtl", "File not found") + ".\n\n" +
              tr("ErrorReport", "Press OK to ignore and risk data corruption.") + "\n" +
              tr("ErrorReport", "Press Abort to kill the program."))
    answer(os.path.basename(exe), report, [qt_button("OK"), qt_button("Abort")], qt_button("OK"))
    with open(os.path.join(work, "hi.txt"), "wb") as f:
        f.write(game_process.TABLE)

    # --- the main window, its menus and its board ------------------------------------------------
    main = wait_for("the window Keldro", lambda: window("Keldro"))
    board = next(n for n in children(main) if role(n) == "filler")
    menu_bar = next(n for n in children(main) if role(n) == "menu bar")
    menus = [n.name for n in children(menu_bar)]
    if menus[:3] != [tr("TfKeldro", m) for m in ("Game", "Settings", "Help")]:
        fail("the menu bar reads %r" % menus)
    window_texts = {v for (c, s), v in ours.items() if c == "TfKeldro" and isinstance(v, str)}
    items = [n.name for n in list(walk(menu_bar))[1:] if role(n) in ("menu", "menu item")]
    for item in ("New", "Exit", "Time interval", "1 sec", "2 sec", "4 sec", "Highscores ...",
                 "Keys", "About"):
        if tr("TfKeldro", item) not in items:
            fail("no menu item %r among %r" % (tr("TfKeldro", item), items))
    stray = [i for i in items if i not in window_texts and language != "en"]
    if stray:
        fail("menu items not from the catalogue: %r" % stray)

    labels = [n.name for n in children(board) if role(n) == "label" and n.name and
              not n.name.isdigit()]
    for label in ("Game:  KELDRO", "Name", "Highscore", "Score", "Next blib", "Time"):
        if tr("TfKeldro", label) not in labels:
            fail("the board's labels %r lack %r" % (labels, tr("TfKeldro", label)))
    for label in labels:
        if label not in window_texts and language != "en":
            fail("the board's label %r is not from the catalogue" % label)

    def on_board(name, kind="push button"):
        return wait_for("%s %r on the board" % (kind, name), lambda: next(
            (n for n in children(board) if role(n) == kind and n.name == name), None))

    button = on_board(tr("TfKeldro", "Start"))
    arrows = [on_board(tr("board_text", "Drop into column %1", c)) for c in range(1, 5)]
    next_blib = on_board(tr("board_text", "Next blib %1, not drawn yet", 0), "image")
    score = on_board(tr("TfKeldro", "Score"), "text")
    description = next(n for n in children(board) if role(n) == "text" and
                       n.name == tr("TfKeldro", "Description"))
    memo = next(v for (c, s), v in ours.items() if c == "TfKeldro" and s.startswith("Drop  the"))
    if text(description) != memo:
        fail("the description reads %r" % text(description))

    # --- the screen reader's first message -------------------------------------------------------
    # It is said once the window is active; with no window manager the focus is given by hand.
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(program.pid), "--name", "^Keldro$",
                    "windowfocus", "--sync"], check=True, timeout=TIMEOUT)
    first = tr("board_text", "Turns of %1 seconds for a screen reader, Settings, Time interval "
                             "changes them. ", 4) + tr(
        "board_text", "Keys Space starts and pauses, 1 to %1 drop the blib, F5 tells the board, "
                      "F1 all keys", 4)
    wait_for("the first message %r" % first, lambda: any(s[2] == first for s in said) or any(
        n.name == first for n in walk(main) if role(n) == "label"))

    # --- the high-score dialog -------------------------------------------------------------------
    def menu_item(*path):
        node = menu_bar
        for name in path:
            node = next(n for n in list(walk(node))[1:] if role(n) in ("menu", "menu item") and
                        n.name == tr("TfKeldro", name))
        return node

    press(menu_item("Settings", "Highscores ..."), opens_box=True)
    dialog_title = tr("TfHighScores", "Keldro HighScores")
    dialog = wait_for("the high-score dialog", lambda: window(dialog_title))
    buttons = sorted(n.name for n in walk(dialog) if role(n) == "push button")
    want = sorted(tr("TfHighScores", b) for b in ("Delete", "Reset", "Close", "Cancel"))
    if buttons != want:
        fail("the dialog's buttons are %r, the catalogue's %r" % (buttons, want))
    dialog_labels = [n.name for n in walk(dialog) if role(n) == "label"]
    for label in ("Keldro highscores:", "Delete name", "Reset highscore list"):
        if tr("TfHighScores", label) not in dialog_labels:
            fail("the dialog's labels %r lack %r" % (dialog_labels, tr("TfHighScores", label)))
    grid = next(n for n in walk(dialog) if role(n) == "table")
    cells = grid.queryTable()
    headers = [cells.getColumnHeader(c).name for c in range(cells.nColumns)]
    if grid.name != tr("TfHighScores", "Highscores") or headers != [
            tr("TfHighScores", "Name"), tr("TfHighScores", "Highscore")]:
        fail("the grid %r has the headers %r" % (grid.name, headers))
    press(next(n for n in walk(dialog) if role(n) == "push button" and
               n.name == tr("TfHighScores", "Close")))
    wait_for("the dialog to close", lambda: window(dialog_title) is None)

    # --- a game played to its end ----------------------------------------------------------------
    drawn_pattern = re.compile("^" + re.escape(tr("board_text", "Next blib %1, to column %2"))
                               .replace("%1", "([1-9])").replace("%2", "([1-4])") + "$")

    def fresh_draw(wanted):
        """Starts or resumes and pauses at once, until the blib drawn is one of `wanted`."""
        for _ in range(60):
            press(button)
            wait_for("the game to run", lambda: button.name == tr("TfKeldro", "Pause"))
            pump(0.4)  # the first tick draws
            press(button)
            wait_for("the game paused", lambda: button.name == tr("TfKeldro", "Resume"))
            drawn = wait_for("a drawn blib", lambda: drawn_pattern.match(next_blib.name))
            if int(drawn.group(1)) in wanted:
                return int(drawn.group(1))
        fail("no blib among %s was drawn" % wanted)

    def score_points(count):
        value = fresh_draw({4, 5})
        for c in range(count):
            for _ in range(20 // value):
                press(arrows[c])
        wait_for("the score %d" % count, lambda: text(score) == str(count))

    score_points(1)
    fresh_draw({1, 2, 3, 6, 7, 8, 9})
    game_over = tr("TfKeldro", "Game over")
    for _ in range(200):
        if window(game_over):
            break
        closed = tr("board_text", "closed")
        for c in range(4):
            prefix = tr("board_text", "Column %1: %2; total %3; strikes %4 of %5").split("%2")[0]
            column = next(n for n in children(board) if role(n) == "image" and
                          n.name.startswith(fill(prefix, c + 1)))
            if closed not in column.name:
                press(arrows[c], opens_box=True)
                pump(0.05)
                break
    answer(game_over, tr("TfKeldro", "No more column available: End of game!"),
           [qt_button("OK")], qt_button("OK"))

    # --- a second game, and the exit question ----------------------------------------------------
    press(menu_item("Game", "New"))
    wait_for("a new game", lambda: button.name == tr("TfKeldro", "Start") and text(score) == "0")
    score_points(2)
    press(menu_item("Game", "Exit"), opens_box=True)
    answer(tr("TfKeldro", "Keldro highscores"),
           tr("TfKeldro", "Do you want to save your score before exiting the program ?"),
           [qt_button("&Yes"), qt_button("&No")], qt_button("&Yes"))
    try:
        code = program.wait(TIMEOUT)
    except subprocess.TimeoutExpired:
        fail("the program did not end after Exit")
    with open(os.path.join(work, "hi.txt"), "rb") as f:
        saved = f.read()
    # What the English game writes after these two games: the table could not be read at
    # start-up, so the player is the empty name.
    if code != 0 or saved != b"last,\r\nAnn,30\r\nEve,0\r\n,2\r\n":
        fail("exit code %d, hi.txt %r" % (code, saved))
    print("PASS: a game in %s, every text from the catalogues" % language)
finally:
    if program.poll() is None:
        program.kill()
        program.wait()
    subprocess.run(["rm", "-rf", work])
