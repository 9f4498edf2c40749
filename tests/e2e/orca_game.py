#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
"""A whole game played by keyboard alone, by what Orca says: the player hears each draw from
Orca, chooses a column by it and presses its key. What Orca says is read from its debug log's
`SPEECH OUTPUT` lines, which it writes as it hands each utterance to the speech server.

orca_game.py KELDRO: run under with_orca.sh. Prints everything Orca said, from the game's start
to its end."""
import datetime
import os
import re
import subprocess
import sys
import time


from game_draws import Draws
import game_process
from game_process import start_game

TIMEOUT = 10.0
IN_TIME = 1.0  # a draw must be said within this many seconds
exe = os.path.realpath(sys.argv[1])
log_path = os.environ["ORCA_LOG"]

# The utterance is quoted; Orca may add the voice's settings after it.
SPEECH = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: '(.*)'(?:\{.*\}| voice=\S+)?\s*$")
BRAILLE = re.compile(r"^\d\d:\d\d:\d\d\.\d+ - BRAILLE LINE:  '(.*)'\s*$")
said = []  # (time, text) of every utterance, without the full stop Orca ends it with
brailled = []  # every line Orca put on the braille display
log_offset = 0
start_of_game = 0


def read_speech():
    global log_offset
    with open(log_path, "rb") as f:
        f.seek(log_offset)
        data = f.read()
    end = data.rfind(b"\n") + 1  # a line still being written waits for the next read
    log_offset += end
    today = datetime.date.today()
    for line in data[:end].decode("utf-8", "replace").splitlines():
        b = BRAILLE.match(line)
        if b:
            brailled.append(b.group(1))
        m = SPEECH.match(line)
        if m:
            h, mi, s = int(m.group(1)), int(m.group(2)), float(m.group(3))
            t = datetime.datetime.combine(today, datetime.time(h, mi)).timestamp() + s
            said.append((t, m.group(4)[:-1] if m.group(4).endswith(".") else m.group(4)))


def fail(message):
    pump(0.5)
    print("FAIL: " + message)
    print("Orca said:")
    for t, text in said[start_of_game:]:
        print("  %s %s" % (datetime.datetime.fromtimestamp(t).strftime("%H:%M:%S.%f")[:-3], text))
    sys.exit(1)


draws = Draws(4)  # the turn a screen reader gets at start


def pump(seconds=0.05):
    game_process.pump(seconds, 0.01, read_speech)


def heard(pattern, since):
    """The first utterance since index `since` that matches `pattern`, as (index, match)."""
    for i in range(since, len(said)):
        m = re.search(pattern, said[i][1])
        if m:
            return i, m
    return None


def wait_said(what, pattern, since, timeout=TIMEOUT):
    end = time.time() + timeout
    while time.time() < end:
        pump()
        found = heard(pattern, since)
        if found:
            return found
    fail("Orca did not say %s (%r)" % (what, pattern))


def wait_row(what, cells, since):
    """A table's row as Orca reads it: one utterance a cell, one after the other."""
    end = time.time() + TIMEOUT
    while time.time() < end:
        pump()
        texts = [text.strip() for _, text in said[since:]]
        for i in range(len(texts) - len(cells) + 1):
            if texts[i:i + len(cells)] == cells:
                return
    fail("Orca did not read %s (%s)" % (what, cells))


def key(*names):
    """Keys as the player presses them; returns the index of the next utterance."""
    pump()
    mark = len(said)
    subprocess.run(["xdotool", "key", "--delay", "60"] + list(names), check=True)
    return mark


delays = []  # from each draw to Orca's saying it


def check_draws_in_time():
    """Each draw the game showed was said within IN_TIME."""
    pump(IN_TIME)
    delays.clear()
    for t, value, column in draws():
        text = r"^%d to %d\b" % (value, column)
        when = [st for st, s in said if t - 0.05 <= st <= t + IN_TIME and re.search(text, s)]
        if not when:
            fail("the draw %d to %d at %s was not said within %.1f s" % (
                value, column, datetime.datetime.fromtimestamp(t).strftime("%H:%M:%S.%f")[:-3],
                IN_TIME))
        delays.append(max(0.0, when[0] - t))


# --- the game on the desktop -------------------------------------------------------------------
pump()
start_of_game = len(said)
program, work = start_game(exe)


# The window takes the focus; Orca says it and the button that has the focus, then the turn
# length a screen reader gets and the keys that play the game.
wait_said("the window and its button", r"Start push button", start_of_game, 20)
wait_said("the turn length and the keys", r"^Turns of 4 seconds for a screen reader, Settings, "
          r"Time interval changes them\. Keys Space starts and pauses, 1 to 4 drop the blib, F5 "
          r"tells the board, F1 all keys$", start_of_game)

# --- Start: said, and the first draw said in time --------------------------------------------
mark = key("space")
wait_said("the start with the first draw", r"^[1-9] to [1-4]\. Running$", mark)


# Two turns run out on the clock: each new draw is said.
end = time.time() + 20
while len(draws()) < 3 and time.time() < end:
    pump()
if len(draws()) < 3:
    fail("the clock drew %d blibs in 20 s" % len(draws()))
# The player acts once the draw is heard: a message said sooner replaces it before Orca says it.
t, value, column = draws()[-1]
end = time.time() + TIMEOUT
while not any(st >= t - 0.05 and re.search(r"^%d to %d\b" % (value, column), text)
              for st, text in said):
    if time.time() > end:
        fail("the draw %d to %d was not said" % (value, column))
    pump()

# --- Pause and Resume ----------------------------------------------------------------------------
mark = key("space")
wait_said("the pause", r"^Paused$", mark)
mark = key("space")
wait_said("the resumption with a fresh draw", r"^[1-9] to [1-4]\. Running$", mark)


# --- the play: a new game, a point, a strike, every column closed ------------------------------
# The turns that ran out dropped their blibs: the game that counts starts afresh.
mark = key("ctrl+n")
wait_said("the new game", r"^New game$", mark)
mark = key("space")
wait_said("the start", r"^[1-9] to [1-4]\. Running$", mark)
columns = [{"total": 0, "count": 0, "strikes": 0} for _ in range(4)]
score = 0
DRAW_SAID = re.compile(r"^([1-9]) to ([1-4])(?:\.|$)")


def current_draw():
    """The blib and column last said."""
    for _, text in reversed(said):
        m = DRAW_SAID.search(text)
        if m:
            return int(m.group(1)), int(m.group(2))
    fail("no draw said yet")


def drop(c):
    """Presses key c+1; checks the result is said with the next draw (or with game over)."""
    global score
    value, _ = current_draw()
    col = columns[c]
    col["count"] += 1
    col["total"] += value
    expected = None
    if col["total"] > 20 or (col["count"] == 5 and col["total"] != 20):
        col["strikes"] += 1
        col["total"] = col["count"] = 0
        expected = "Column %d closed" % (c + 1) if col["strikes"] == 3 else \
            "Strike %d in column %d" % (col["strikes"], c + 1)
    elif col["total"] == 20:
        score += 1
        col["total"] = col["count"] = 0
        expected = "Point in column %d, score %d" % (c + 1, score)
    over = all(x["strikes"] == 3 for x in columns)
    # A key this soon after the clock dropped a blib is taken as meant for that one.
    draw_time = draws()[-1][0]
    while time.time() < draw_time + 0.45:
        pump(0.02)
    mark = key(str(c + 1))
    if over:
        return expected, mark
    pattern = r"^[1-9] to [1-4]%s$" % (re.escape(". " + expected) if expected else "")
    wait_said("the drop into column %d (%s) and the next draw" % (c + 1, expected or "no result"),
              pattern, mark)


def fresh_draw():
    mark = key("space")
    wait_said("the pause", r"^Paused$", mark)
    mark = key("space")
    wait_said("the resumption", r"^[1-9] to [1-4]\. Running$", mark)


# A point in column 1: blibs that can still make 20 there, a fresh draw for any other.
for _ in range(60):
    value, _ = current_draw()
    col = columns[0]
    total = col["total"] + value
    if total == 20 or (col["count"] < 3 and total <= 19) or \
            (col["count"] == 3 and 11 <= total <= 19):
        drop(0)
        if score == 1:
            break
    else:
        fresh_draw()
if score != 1:
    fail("no point scored in 60 draws")

# The whole state on its key, while the game is paused.
mark = key("space")
wait_said("the pause", r"^Paused$", mark)
mark = key("F5")
wait_said("the board", r"^empty, empty, empty, empty, 4 seconds$", mark)
mark = key("space")
wait_said("the resumption", r"^[1-9] to [1-4]\. Running$", mark)

# Every column closed, the first strikes said on the way.
for c in range(4):
    while columns[c]["strikes"] < 3:
        ending = drop(c)

# --- game over: the box as the rules word it, then the score and what to do next ---------------
last, mark = ending
wait_said("the game-over box", r"No more column available: End of game!", mark)
check_draws_in_time()
mark = key("Return")
wait_said("the score and what to do next",
          r"^%s\. Game over, score %d, a new best\. For a new game, Game, New, or "
          r"Control N$" % (re.escape(last), score), mark)

# --- a new game, the keys that reach the name box, and the table of best scores ---------------
mark = key("ctrl+n")
wait_said("the new game", r"^New game$", mark)
mark = key("F2")
wait_said("the name box", r"^Name text$", mark)
mark = key("Tab")
wait_said("the button again", r"^Start push button$", mark)
# The menu by its keys: Alt, then the arrows to Settings > Highscores ...; F5 reads the table.
mark = key("alt", "Right", "Down", "Down")
wait_said("the menu item", r"^Highscores ", mark)
mark = key("Return")
wait_said("the dialog", r"Keldro HighScores", mark)
mark = key("F5")
wait_row("the first row", ["Ann", "30"], mark)
mark = key("Down")
wait_row("the second row", ["Eve", str(score)], mark)
mark = key("Tab")
wait_said("the dialog's button", r"^Close push button$", mark)
mark = key("space")
wait_said("the window again", r"^Start push button$", mark)
mark = key("ctrl+q")
try:
    code = program.wait(TIMEOUT)
except subprocess.TimeoutExpired:
    fail("the program did not end on Control+Q")
pump(0.3)
print("Orca said:")
for t, text in said[start_of_game:]:
    print("  %s %s" % (datetime.datetime.fromtimestamp(t).strftime("%H:%M:%S.%f")[:-3], text))
if code != 0:
    fail("exit code %d" % code)
# Each message reaches the braille line as well: every draw said was also shown there.
draws_said = [text for _, text in said[start_of_game:] if DRAW_SAID.search(text)]
not_brailled = [text for text in draws_said if text not in brailled]
if not draws_said or not_brailled:
    fail("draws said but not shown in braille: %s" % not_brailled[:5])
delays.sort()
print("%d draws, each said by Orca within %.3f s of the draw (median %.3f s)" % (
    len(delays), delays[-1], delays[len(delays) // 2]))
print("PASS: a whole game played by ear with Orca")
