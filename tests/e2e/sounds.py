# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
"""sounds.py KELDRO SOUNDS_DIR heard|silent: the game's sounds, recorded at the sink.

Run by sounds.sh, which gives it a display and, for `heard`, a PulseAudio server of its own whose
default sink is the null sink "heard".

heard: the monitor of the sink is recorded from before the game starts to its end. Keys go to
the window through XTEST, each timed on the clock of this process just before it is sent. The
recording is timed on the same clock: every block that parec hands over is stamped as it
arrives, and sample n of the recording was made no later than (arrival of the block holding it)
minus (the samples after it in that block) / rate; the earliest such bound over all blocks
places sample 0. So a sound's start is placed on the keys' clock at most one block late, and the
delay measured is never shorter than the true one. The game then:
  - is left alone for 2 s after its window shows: no sound;
  - before Start, with the blib 0 on display, gets 60 drops: four soft drops and a strike into
    each column, three times over, the third strike closing it, the fourth column's ending the
    game;
  - after Game > New, is started and paused until the blib on display is a 4 or a 5, which is
    then dropped until columns make 20: points;
  - has its sounds turned off with Settings > Sounds, drops blibs into a new game: no sound;
  - is started again: the sounds are still off, and the setting file says so.
Each sound's start is found in the recording (the first sample above the noise after a silence)
and told by its length and its pitch. Fails unless every drop, strike, closed column, point and
the game's end is answered by its own sound with a median delay of at most 60 ms, the five
sounds differ, nothing sounds where nothing happened, and nothing sounds once they are off.

silent: no sound server; the 60 drops play the game to its end, and the only box is "Game over".
"""
import ctypes
import os
import re
import shlex
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import wave

RATE = 44100
LOUD = 300            # a sample above this is sound; the null sink's silence is exact zeros
QUIET_GAP = 0.03      # this much silence ends a sound
MAX_DELAY = 0.060     # the median delay each kind of sound must keep
ANSWER_WINDOW = 0.4   # a sound that starts later than this after its key answers nothing
# The null sink renders a few milliseconds ahead of its clock, and its monitor hands each block
# over as it is rendered: a sound may seem to start this much before its key.
EARLY = 0.02
KINDS = ["drop", "point", "strike", "closed", "end"]
NEXT_BLIB = (776, 508)  # inside the next blib, left of its number, in board pixels
START_BUTTON = (825, 639)
COLOURS = {  # the next blib's colour by its number
    (0, 128, 0): 4,
    (0, 255, 0): 5,
}
# The Windows game runs under Wine: KELDRO_SOUNDS_WINE names it, and the setting is then read
# from the registry of its prefix.
WINE = os.environ.get("KELDRO_SOUNDS_WINE")
RUNNER = shlex.split(WINE) if WINE else []
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


# Keys through XTEST, so that the moment a key leaves is known to the millisecond.
x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
display = x11.XOpenDisplay(None)


def key(name, *modifiers):
    """Presses and releases the key; returns when the press left, on time.monotonic()."""
    codes = [x11.XKeysymToKeycode(display, x11.XStringToKeysym(m.encode())) for m in modifiers]
    code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(name.encode()))
    for c in codes:
        xtst.XTestFakeKeyEvent(display, c, 1, 0)
    xtst.XTestFakeKeyEvent(display, code, 1, 0)
    sent = time.monotonic()
    x11.XFlush(display)
    xtst.XTestFakeKeyEvent(display, code, 0, 0)
    for c in reversed(codes):
        xtst.XTestFakeKeyEvent(display, c, 0, 0)
    x11.XFlush(display)
    return sent


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True).stdout.split()


def window(title, pid=None, timeout=30):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        args = ["search", "--onlyvisible", "--name", "^%s$" % title]
        if pid:
            args[1:1] = ["--all", "--pid", str(pid)]
        ids = xdotool(*args)
        if ids:
            return ids[0]
        time.sleep(0.1)
    return None


def visible_windows(pid):
    return [subprocess.run(["xdotool", "getwindowname", w], capture_output=True,
                           text=True).stdout.strip()
            for w in xdotool("search", "--onlyvisible", "--pid", str(pid))]


class Game:
    def __init__(self, exe, work):
        self.process = subprocess.Popen(RUNNER + [exe], cwd=work,
                                        env=dict(os.environ, QT_QPA_PLATFORM="xcb"))
        self.wid = window("Keldro", self.process.pid)
        if not self.wid:
            raise SystemExit("FAIL: the main window did not appear")
        geometry = dict(line.split("=") for line in subprocess.run(
            ["xdotool", "getwindowgeometry", "--shell", self.wid],
            capture_output=True, text=True).stdout.split())
        self.x, self.y = int(geometry["X"]), int(geometry["Y"])
        self.menu = int(geometry["HEIGHT"]) - 662
        subprocess.run(["xdotool", "windowfocus", "--sync", self.wid])
        time.sleep(0.3)

    def click(self, x, y):
        subprocess.run(["xdotool", "mousemove", "--window", self.wid, str(x), str(self.menu + y),
                        "click", "1"])

    def next_blib(self):
        """The number on display, when it is 4 or 5; None for any other."""
        shot = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], capture_output=True).stdout
        width, pixels = read_ppm(shot)
        x, y = self.x + NEXT_BLIB[0], self.y + self.menu + NEXT_BLIB[1]
        i = (y * width + x) * 3
        return COLOURS.get(tuple(pixels[i:i + 3]))

    def close_game_over(self):
        box = window("Game over", self.process.pid, timeout=20)
        if not box:
            fail("no Game over box")
            return
        subprocess.run(["xdotool", "windowfocus", "--sync", box, "key", "Return"])
        for _ in range(100):
            if not window("Game over", self.process.pid, timeout=0.1):
                break
        subprocess.run(["xdotool", "windowfocus", "--sync", self.wid])
        time.sleep(0.3)

    def exit(self):
        key("q", "Control_L")
        try:
            status = self.process.wait(15)
        except subprocess.TimeoutExpired:
            fail("Game > Exit did not end the game")
            self.stop()
            return
        if status != 0:
            fail("the game exited with status %d" % status)

    def stop(self):
        self.process.terminate()
        self.process.wait()


def read_ppm(data):
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    return int(fields[1]), data[pos + 1:]


class Recording:
    """The sink's monitor from now on, with sample 0 placed on time.monotonic()."""

    def __init__(self):
        self.data = bytearray()
        self.start = float("inf")
        self.parec = subprocess.Popen(
            ["parec", "--device=heard.monitor", "--format=s16le", "--rate=%d" % RATE,
             "--channels=1", "--latency-msec=5"], stdout=subprocess.PIPE)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        fd = self.parec.stdout.fileno()
        while True:
            block = os.read(fd, 4096)
            arrived = time.monotonic()
            if not block:
                return
            self.data += block
            self.start = min(self.start, arrived - len(self.data) // 2 / RATE)

    def samples(self):
        self.parec.terminate()
        self.reader.join(5)
        n = len(self.data) // 2
        return memoryview(bytes(self.data[:n * 2])).cast("h")


def sounds_in(samples):
    """(start, end) sample indices of each sound: loud samples with less than QUIET_GAP between."""
    found, start, last = [], None, None
    gap = int(QUIET_GAP * RATE)
    for i, v in enumerate(samples):
        if v > LOUD or v < -LOUD:
            if start is None or i - last > gap:
                if start is not None:
                    found.append((start, last + 1))
                start = i
            last = i
    if start is not None:
        found.append((start, last + 1))
    return found


def look(samples, start, end):
    """A sound's length in seconds and its pitch at its start, from the zero crossings of its
    first 40 ms."""
    part = samples[start:min(end, start + int(0.04 * RATE))]
    crossings = sum(1 for a, b in zip(part, part[1:]) if (a < 0) != (b < 0))
    return (end - start) / RATE, crossings / 2 / (len(part) / RATE)


def reference_looks(folder):
    looks = {}
    for kind in KINDS:
        with wave.open(os.path.join(folder, kind + ".wav")) as w:
            if w.getframerate() != RATE or w.getsampwidth() != 2 or w.getnchannels() != 1:
                fail("%s.wav is not 16-bit mono at %d Hz" % (kind, RATE))
            samples = memoryview(w.readframes(w.getnframes())).cast("h")
        (start, end), = sounds_in(samples) or [(0, 1)]
        looks[kind] = look(samples, start, end)
    return looks


def tell(looks, length, pitch):
    """The kind whose sound is nearest, on the scale of their ratios."""
    import math
    return min(looks, key=lambda k: abs(math.log(length / looks[k][0])) +
               abs(math.log(max(pitch, 1) / looks[k][1])))


def sixty_drops(game, expect):
    """Before Start the blib on display is 0: four soft drops and a strike into each column,
    three times, close it; the fourth column's close ends the game."""
    for column in "1234":
        for strike in range(1, 4):
            for blib in range(1, 6):
                sent = key(column)
                if blib < 5:
                    kind, wait = "drop", 0.15
                elif strike < 3:
                    kind, wait = "strike", 0.3
                elif column < "4":
                    kind, wait = "closed", 0.45
                else:
                    kind, wait = "end", 1.4
                expect.append((sent, kind))
                time.sleep(wait)


def points(game, expect):
    """Started and paused until a 4 or a 5 is on display, which then fills columns to 20."""
    key("n", "Control_L")
    time.sleep(0.3)
    value = None
    for _ in range(60):
        game.click(*START_BUTTON)  # Start, then Resume: a fresh draw each time
        time.sleep(0.25)
        game.click(*START_BUTTON)  # Pause
        time.sleep(0.15)
        value = game.next_blib()
        if value:
            break
    if not value:
        fail("no 4 or 5 drawn in 60 turns")
        return
    for column in "123":
        for blib in range(1, 20 // value + 1):
            sent = key(column)
            if blib < 20 // value:
                expect.append((sent, "drop"))
                time.sleep(0.15)
            else:
                expect.append((sent, "point"))
                time.sleep(0.4)


def sounds_off(game):
    """Settings > Sounds by the keys: the third item of the second menu."""
    for name in ["Alt_L", "Right", "Down", "Down", "Down", "Return"]:
        key(name)
        time.sleep(0.2)
    time.sleep(0.3)


def heard(exe, folder):
    looks = reference_looks(folder)
    for i, a in enumerate(KINDS):
        for b in KINDS[i + 1:]:
            (la, pa), (lb, pb) = looks[a], looks[b]
            if max(la, lb) / min(la, lb) < 1.15 and max(pa, pb) / min(pa, pb) < 1.15:
                fail("the %s and the %s sound alike: %.2f s at %.0f Hz, %.2f s at %.0f Hz"
                     % (a, b, la, pa, lb, pb))
    work = tempfile.mkdtemp()
    with open(os.path.join(work, "hi.txt"), "wb") as f:
        f.write(b"last,Ann\r\nAnn,30\r\n")
    recording = Recording()
    expect = []     # (time sent, kind) of each key that must sound
    silent = []     # (from, to) on the keys' clock, where nothing may sound
    # An idle null sink renders two seconds at a time; the recording's short blocks bring it
    # down to a few milliseconds once what it rendered before has played out, and from then on
    # it takes sound as promptly as a sound card.
    time.sleep(2.5)
    game = Game(exe, work)
    quiet_from = time.monotonic()
    time.sleep(2)
    silent.append((quiet_from, time.monotonic()))
    sixty_drops(game, expect)
    game.close_game_over()
    points(game, expect)
    sounds_off(game)
    off_from = time.monotonic()
    key("n", "Control_L")
    time.sleep(0.2)
    for column in "12":
        for _ in range(5):
            key(column)
            time.sleep(0.15)
    # Game > Exit ends the game with its sound service running, as a player's game ends.
    game.exit()
    if WINE:
        setting = subprocess.run(RUNNER + ["reg", "query", r"HKCU\Software\Keldro\keldro", "/v",
                                  "Sounds"], capture_output=True, text=True).stdout
        if not re.search(r"Sounds\s+REG_SZ\s+false", setting):
            fail("Settings > Sounds off is not in the registry: %r" % setting)
    else:
        path = os.path.join(os.environ["XDG_CONFIG_HOME"], "Keldro", "keldro.conf")
        setting = open(path).read() if os.path.exists(path) else ""
        if "Sounds=false" not in setting.splitlines():
            fail("Settings > Sounds off is not remembered: keldro.conf holds %r" % setting)
    game = Game(exe, work)
    for _ in range(15):
        key("3")
        time.sleep(0.15)
    time.sleep(0.5)
    silent.append((off_from, time.monotonic()))
    game.stop()
    time.sleep(0.3)
    samples = recording.samples()

    found = [((s / RATE) + recording.start, s, e) for s, e in sounds_in(samples)]
    print("recorded %.1f s; %d sounds; %d keys that must sound"
          % (len(samples) / RATE, len(found), len(expect)))
    delays = {k: [] for k in KINDS}
    used = set()
    for sent, kind in expect:
        answer = next((i for i, (t, _, _) in enumerate(found)
                       if i not in used and sent - EARLY <= t <= sent + ANSWER_WINDOW), None)
        if answer is None:
            fail("a %s key sent at %.3f s was answered by no sound" % (kind, sent - quiet_from))
            continue
        used.add(answer)
        t, s, e = found[answer]
        length, pitch = look(samples, s, e)
        told = tell(looks, length, pitch)
        if told != kind:
            fail("a %s at %.3f s sounded like a %s (%.3f s at %.0f Hz)"
                 % (kind, sent - quiet_from, told, length, pitch))
        delays[kind].append(t - sent)
    for i, (t, s, e) in enumerate(found):
        if i not in used:
            length, pitch = look(samples, s, e)
            where = next(("while the sounds were off" if a == off_from else "while nothing happened"
                          for a, b in silent if a <= t <= b), "unasked")
            fail("a sound %s at %.3f s (%.3f s at %.0f Hz)"
                 % (where, t - quiet_from, length, pitch))
    for kind in KINDS:
        if not delays[kind]:
            fail("no %s was heard" % kind)
            continue
        median = statistics.median(delays[kind])
        print("%-6s %3d heard, delay median %.1f ms, longest %.1f ms; %.2f s at %.0f Hz"
              % (kind, len(delays[kind]), median * 1000, max(delays[kind]) * 1000, *looks[kind]))
        if median > MAX_DELAY:
            fail("the %s sounds %.1f ms after its key (median), more than %.0f ms"
                 % (kind, median * 1000, MAX_DELAY * 1000))


def silent(exe):
    work = tempfile.mkdtemp()
    with open(os.path.join(work, "hi.txt"), "wb") as f:
        f.write(b"last,Ann\r\nAnn,30\r\n")
    game = Game(exe, work)
    sixty_drops(game, [])
    boxes = [w for w in visible_windows(game.process.pid) if w != "Keldro"]
    if boxes != ["Game over"]:
        fail("the windows over the game at its end are %r, not the Game over box alone" % boxes)
    game.close_game_over()
    if game.process.poll() is not None:
        fail("the game ended by itself, with status %s" % game.process.returncode)
    game.exit()
    if b"Ann,30" not in open(os.path.join(work, "hi.txt"), "rb").read():
        fail("hi.txt lost its table")


def main():
    exe, folder, mode = sys.argv[1:4]
    if mode == "heard":
        heard(exe, folder)
    else:
        silent(exe)
    if failures:
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
