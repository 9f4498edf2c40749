# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
"""The game started in a fresh folder with a small table, and gone with its folder at exit."""
import atexit
import os
import shutil
import subprocess
import tempfile
import time

from gi.repository import GLib

TABLE = b"last,Eve\r\nAnn,30\r\nEve,0\r\n"


def start_game(exe, table=TABLE):
    """Returns the game's process and its folder."""
    work = tempfile.mkdtemp()
    with open(os.path.join(work, "hi.txt"), "wb") as f:
        f.write(table)
    program = subprocess.Popen([exe], cwd=work)

    @atexit.register
    def clean_up():
        if program.poll() is None:
            program.kill()
            program.wait()
        shutil.rmtree(work, ignore_errors=True)

    return program, work


def pump(seconds, step, between=None):
    """Runs the bus's pending events, and `between` after each round, for `seconds`."""
    context = GLib.MainContext.default()
    end = time.time() + seconds
    while True:
        while context.iteration(False):
            pass
        if between:
            between()
        if time.time() >= end:
            return
        time.sleep(step)
