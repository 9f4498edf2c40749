#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
"""Whole games played by ear, by what the player hears rather than by what reaches Orca: when
each utterance is queued, starts, reaches each word, ends or is cancelled comes from
speech-dispatcher's own log, which times the sound going to the null sink.

by_ear.py KELDRO TURN [GAMES] [--check] [--whole]: run under with_orca.sh with
KELDRO_ORCA_SPEECH=1. TURN is the turn in seconds the games are played at: "start" keeps the
start-up turn a screen reader gets (4 s), a number chooses it in Settings > Time interval. The
player presses a column's key 0.4 s after it heard the draw's number. Each game stops after 40
draws (with --whole, only at its end). Prints one line of figures a game and their sum; with
--check fails unless 95 % of presses hit the blib meant, no draw was lost or said twice, and
speech-dispatcher's symbol table changed none of the game's words (it names a semicolon or a
colon aloud at Orca's default punctuation level). KELDRO_BY_EAR_TRACE=1 prints each game's draws, presses
and utterances, in time order, on standard error."""
import datetime
import os
import re
import subprocess
import sys
import time


from game_draws import Draws
import game_process
from game_process import start_game

REACTION = 0.4  # from hearing the number to the key
MOST_DRAWS = 1000 if "--whole" in sys.argv else 40
exe = os.path.realpath(sys.argv[1])
turn_arg = sys.argv[2]
games = int(sys.argv[3]) if len(sys.argv) > 3 and sys.argv[3].isdigit() else 2
check = "--check" in sys.argv
turn = 4 if turn_arg == "start" else int(turn_arg)
log_path = os.environ["SPEECHD_LOG"]

# --- what the player hears: speech-dispatcher's log ------------------------------------------
LINE = re.compile(r"^\[\w+ (\w+ +\d+ \d\d:\d\d:\d\d \d{4}) : (\d+)\] speechd: +(.*)$")
QUEUED = re.compile(r"^Queueing message \|(.*)\| with priority")
SENT = re.compile(r"^Command sent to output module: \|(<speak>.*)\| \(\d+\)$")
MARK = re.compile(r"^INDEX MARK: (\S+)$")
CANCEL = re.compile(r"^Cancel received from fd")
# Each utterance before and after the symbol table, whether or not it changed anything.
SYMBOLS = re.compile(r"^'symbols\.dic' translated '(.*)' to '(.*)'$")
# The rules' own texts, which the game shows to the character, colon and all.
RULES_TEXTS = ("No more column available: End of game!", "Game:  KELDRO")
TAG = re.compile(r"<[^>]*>")
MARK_NAME = re.compile(r'<mark name="(\d+:\d+)"/>')


class Utterance:
    def __init__(self, ssml, queued):
        self.text = plain(ssml)
        # speech-dispatcher rewrites the text it sends on (";" becomes " semi;"), not the marks
        self.mark_names = MARK_NAME.findall(ssml)
        self.queued = queued
        self.sent = self.started = self.ended = self.cancelled = None
        self.marks = []  # (time, start offset of the word reached)


utterances = []
respelled = []  # (time, what was to be said, what the symbol table made of it)
speaking = None
log_offset = 0
last_time = [0.0]


def plain(ssml):
    text = TAG.sub("", ssml)
    return text.replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&")


def read_log():
    global log_offset, speaking
    try:
        with open(log_path, "rb") as f:
            f.seek(log_offset)
            data = f.read()
    except FileNotFoundError:
        return
    end = data.rfind(b"\n") + 1
    log_offset += end
    for line in data[:end].decode("utf-8", "replace").splitlines():
        m = LINE.match(line)
        if not m:
            continue
        stamp = datetime.datetime.strptime(m.group(1), "%b %d %H:%M:%S %Y").timestamp()
        t = stamp + int(m.group(2)) / 1e6
        # The log takes the second and the microsecond from two clock readings, so a line just
        # after a whole second may carry the second before it.
        if t < last_time[0] - 0.05 and int(m.group(2)) < 100000:
            t += 1.0
        last_time[0] = t
        what = m.group(3)
        r = SYMBOLS.match(what)
        if r and r.group(1) != r.group(2):
            respelled.append((t, r.group(1), r.group(2)))
            continue
        q = QUEUED.match(what)
        if q:
            utterances.append(Utterance(q.group(1), t))
            continue
        if CANCEL.match(what):
            for u in utterances:
                if u.sent is None and u.cancelled is None:
                    u.cancelled = t  # flushed from the queue
            continue
        s = SENT.match(what)
        if s:
            names = MARK_NAME.findall(s.group(1))
            waiting = [u for u in utterances if u.sent is None and u.cancelled is None]
            speaking = next((u for u in waiting if u.mark_names == names), None) or \
                next(iter(waiting), None)
            if speaking:
                speaking.sent = t
            continue
        k = MARK.match(what)
        if k and speaking is not None:
            name = k.group(1)
            if name == "__spd_begin":
                speaking.started = t
            elif name == "__spd_end":
                speaking.ended = t
                speaking = None
            elif name == "__spd_stopped":
                speaking.cancelled = t
                speaking = None
            elif re.match(r"^\d+:\d+$", name):
                speaking.marks.append((t, int(name.split(":")[0])))


DRAW_TEXT = re.compile(r"\b([1-9]) to ([1-4])\b")


def number_heard(u):
    """When the draw's number had been said in full: the next word reached, or the end."""
    m = DRAW_TEXT.search(u.text)
    if not m:
        return None
    after = [t for t, offset in u.marks if offset > m.start(1)]
    if after:
        return after[0]
    return u.ended


draws = Draws(turn)


def pump(seconds=0.0):
    game_process.pump(seconds, 0.005, read_log)


def key(*names):
    subprocess.run(["xdotool", "key", "--delay", "60"] + list(names), check=True)


def quiet(seconds, timeout=30):
    """Waits until nothing has been queued or said for `seconds`."""
    end = time.time() + timeout
    while time.time() < end:
        pump(0.1)
        busy = [u for u in utterances if u.ended is None and u.cancelled is None
                and u.queued > time.time() - 5]
        last = max([u.queued for u in utterances] + [u.ended or 0 for u in utterances] + [0])
        if not any(u.started and not (u.ended or u.cancelled) for u in busy) and \
                time.time() - last > seconds:
            return


# --- the player ---------------------------------------------------------------------------------
class Columns:
    """The board as the player keeps it in mind."""

    def __init__(self):
        self.cols = [{"total": 0, "count": 0, "strikes": 0} for _ in range(4)]

    def open(self):
        return [c for c in range(4) if self.cols[c]["strikes"] < 3]

    def choose(self, value):
        def fits(c):
            col = self.cols[c]
            total = col["total"] + value
            return total == 20 or (total < 20 and col["count"] < 3) or \
                (col["count"] == 3 and 11 <= total < 20)
        good = [c for c in self.open() if self.cols[c]["total"] + value == 20] or \
            sorted([c for c in self.open() if fits(c)],
                   key=lambda c: -self.cols[c]["total"]) or \
            sorted(self.open(), key=lambda c: self.cols[c]["strikes"])
        return good[0] if good else 0

    def drop(self, c, value):
        col = self.cols[c]
        if col["strikes"] >= 3:
            return
        col["count"] += 1
        col["total"] += value
        if col["total"] > 20 or (col["count"] == 5 and col["total"] != 20):
            col["strikes"] += 1
            col["total"] = col["count"] = 0
        elif col["total"] == 20:
            col["total"] = col["count"] = 0


def play_game():
    program, _ = start_game(exe)
    first_shown = len(draws.shown)
    first_said = len(utterances)
    first_respelled = len(respelled)
    pump(1.0)
    quiet(1.5)
    if turn_arg != "start":
        # Settings > Time interval by keyboard: 1 sec, 2 sec, 4 sec.
        key("alt", "Right", "Down", "Right", *(["Down"] * {1: 0, 2: 1, 4: 2}[turn]), "Return")
        quiet(1.0)
    start = time.time()
    key("space")
    board = Columns()
    presses = []  # (time, index of the draw heard, column)
    pressed_for = set()
    planned = None  # (when, draw index, column)
    last_change = time.time()
    count = 0
    while True:
        pump(0.005)
        now = time.time()
        game_draws = [d for d in draws(first_shown) if d[0] >= start - 0.05]
        if len(game_draws) != count:
            # Each draw before the new one fell: where the player sent it, or by the clock.
            for j in range(max(count - 1, 0), len(game_draws) - 1):
                sent = [c for _, k, c in presses if k == j]
                board.drop(sent[0] if sent else game_draws[j][2] - 1, game_draws[j][1])
            count = len(game_draws)
            last_change = now
        if count > MOST_DRAWS or now - last_change > 3 * turn + 2:
            break
        if planned and now >= planned[0]:
            _, k, c = planned
            presses.append((time.time(), k, c))
            key(str(c + 1))
            planned = None
            continue
        if planned:
            continue
        # The latest draw the player heard the number of.
        for u in reversed(utterances[first_said:]):
            heard = number_heard(u)
            if heard is None or heard < start:
                continue
            m = DRAW_TEXT.search(u.text)
            value = int(m.group(1))
            k = match_draw(game_draws, u)
            if k is not None and k not in pressed_for:
                pressed_for.add(k)
                planned = (heard + REACTION, k, board.choose(value))
            break
    pump(1.0)
    program.kill()
    program.wait()
    game_draws = [d for d in draws(first_shown) if d[0] >= start - 0.05][:MOST_DRAWS + 1]
    result = score(game_draws, presses, utterances[first_said:])
    result["respelled"] = [(t, was, now) for t, was, now in respelled[first_respelled:]
                           if not any(text in was for text in RULES_TEXTS)]
    result["trace"] = sorted(result["trace"] + [
        "%s respelled %r as %r" % (datetime.datetime.fromtimestamp(t).strftime("%H:%M:%S.%f")[:-3],
                                   was, now) for t, was, now in result["respelled"]])
    return result


# This client may hear of a draw a little after Orca; the next draw comes 0.4 s after the
# number is heard at the soonest, so this slack never reaches it.
SLACK = 0.3


def match_draw(game_draws, u):
    """The draw an utterance says: the latest one shown by the time Orca queued it that has its
    value and column."""
    m = DRAW_TEXT.search(u.text)
    if not m:
        return None
    v, c = int(m.group(1)), int(m.group(2))
    for i in range(len(game_draws) - 1, -1, -1):
        t, value, column = game_draws[i]
        if t <= u.queued + SLACK and value == v and column == c:
            return i
    return None


def score(game_draws, presses, said):
    # The last draw is still in play when the game stops: it counts for none of the figures.
    counted = len(game_draws) - 1
    presses = [p for p in presses if p[1] < counted]
    hits = 0
    for t, k, c in presses:
        current = max([i for i, d in enumerate(game_draws) if d[0] <= t] + [-1])
        dropped = any(t <= d[0] <= t + 0.3 for d in game_draws)
        if current == k and dropped:
            hits += 1
    heard = {}
    queued = {}
    delays = []
    for u in said:
        k = match_draw(game_draws, u)
        if k is None or k >= counted:
            continue
        queued[k] = queued.get(k, 0) + 1
        h = number_heard(u)
        if h is not None:
            if k not in heard:
                delays.append(h - game_draws[k][0])
            heard[k] = heard.get(k, 0) + 1
    cut = sum(1 for k in range(counted) if k in queued and k not in heard)
    never = sum(1 for k in range(counted) if k not in queued)
    twice = sum(1 for k in heard if heard[k] > 1)
    delays.sort()
    # The game in time order, shown when it fails.
    events = [(d[0], "draw %d: %d to %d" % (i, d[1], d[2])) for i, d in enumerate(game_draws)]
    events += [(t, "press %d for draw %d" % (c + 1, k)) for t, k, c in presses]
    for u in said:
        events.append((u.queued, "queued %r (draw %s)" % (u.text, match_draw(game_draws, u))))
        for when, what in ((u.started, "starts"), (number_heard(u), "number heard"),
                           (u.cancelled, "cancelled")):
            if when:
                events.append((when, "  %s %r" % (what, u.text)))
    lines = ["%s %s" % (datetime.datetime.fromtimestamp(t).strftime("%H:%M:%S.%f")[:-3], what)
             for t, what in sorted(events)]
    return {"trace": lines, "draws": counted, "presses": len(presses), "hits": hits, "cut": cut,
            "never": never, "twice": twice,
            "median": delays[len(delays) // 2] if delays else float("nan")}


results = [play_game() for _ in range(games)]
if os.environ.get("KELDRO_BY_EAR_TRACE"):
    for r in results:
        print("\n".join(r["trace"]), file=sys.stderr)
label = "start-up turn" if turn_arg == "start" else "%d s turns" % turn
for i, r in enumerate(results):
    print("game %d, %s: %d draws; %d of %d presses hit; %d flushed or cut before the number; "
          "%d never said; %d said twice; number heard %.2f s after the draw (median); "
          "%d messages with a symbol spelled out" % (
              i + 1, label, r["draws"], r["hits"], r["presses"], r["cut"], r["never"],
              r["twice"], r["median"], len(r["respelled"])))
total = {k: sum(r[k] for r in results) for k in ("draws", "presses", "hits", "cut", "never",
                                                  "twice")}
share = total["hits"] / total["presses"] if total["presses"] else 0.0
print("all, %s: %d of %d presses hit (%.0f %%); %d flushed or cut; %d never said; "
      "%d said twice" % (label, total["hits"], total["presses"], 100 * share, total["cut"],
                         total["never"], total["twice"]))
if check:
    if total["presses"] == 0 or share < 0.95:
        print("FAIL: fewer than 95 % of presses hit the blib meant")
        for i, r in enumerate(results):
            print("game %d, the draws, the presses and what was said:" % (i + 1))
            print("\n".join(r["trace"]))
        sys.exit(1)
    if total["cut"] or total["never"] or total["twice"]:
        print("FAIL: a draw was lost or said twice")
        for i, r in enumerate(results):
            if r["cut"] or r["never"] or r["twice"]:
                print("game %d, the draws, the presses and what was said:" % (i + 1))
                print("\n".join(r["trace"]))
        sys.exit(1)
    spelled = [(was, now) for r in results for _, was, now in r["respelled"]]
    if spelled:
        print("FAIL: speech spelled out a symbol in %d of the game's messages:" % len(spelled))
        for was, now in spelled:
            print("  %r was said as %r" % (was, now))
        sys.exit(1)
    print("PASS: played by ear at %s" % label)
