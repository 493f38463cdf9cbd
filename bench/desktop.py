# SPDX-License-Identifier: GPL-2.0-or-later
"""A private desktop for the benchmarks: an X server of its own (Xvfb), the game started in it as a
child (whose wake-ups, CPU time and peak memory outside.py reads from the kernel), and keys typed
with xdotool."""

import os
import signal
import subprocess
import time


class Xvfb:
    """An X server on a free display, stopped when the block ends; black, a black root window
    (for reading a program's first pixels back)."""

    def __init__(self, black=False):
        self.black = black

    def __enter__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1920x1080x24",
             "-nolisten", "tcp", *(["-br"] if self.black else [])],
            pass_fds=[write_end], stderr=subprocess.DEVNULL)
        os.close(write_end)
        # Xvfb writes its display number once it accepts clients.
        with os.fdopen(read_end) as ready:
            number = ready.readline().strip()
        if not number:
            self.process.kill()
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number
        return self

    def __exit__(self, *_):
        self.process.terminate()
        self.process.wait()

    def run(self, *command):
        """Runs an X tool on this display; its output."""
        return subprocess.run(command, env=dict(os.environ, DISPLAY=self.display),
                              capture_output=True, text=True, check=False).stdout

    def find_window(self, timeout_s=10):
        deadline = time.monotonic() + timeout_s
        while time.monotonic() < deadline:
            found = self.run("xdotool", "search", "--name", "^tolimoza$").split()
            if found:
                return found[0]
            time.sleep(0.05)
        raise RuntimeError("the game's window never came")

    def press(self, window, keys, delay_ms=40):
        """Keys as a player types them (xdotool's names), into the focused window."""
        self.run("xdotool", "windowfocus", window)
        self.run("xdotool", "key", "--delay", str(delay_ms), *keys)


class XServers:
    """count X servers, all stopped when the block ends."""

    def __init__(self, count):
        self.servers = [Xvfb() for _ in range(count)]

    def __enter__(self):
        return [server.__enter__() for server in self.servers]

    def __exit__(self, *details):
        for server in self.servers:
            server.__exit__(*details)


class Game:
    """The game as a child process in folder, its output in folder/output.txt. started_us is the
    system's monotonic clock just before it was started, which a trace's first line can be set
    against. Timed, it runs under GNU time, which reports its CPU time and its own peak memory:
    the kernel's figure for a child forked from this script would count the script's memory."""

    def __init__(self, binary, arguments, folder, environment, timed=False):
        env = dict(os.environ)
        # No settings file: the player's own never reaches a measurement.
        env["XDG_CONFIG_HOME"] = folder
        env.update(environment)
        self.usage = os.path.join(folder, "usage.txt") if timed else None
        if timed:
            arguments = ["-f", "%e %U %S %M", "-o", self.usage, binary, *arguments]
            binary = "/usr/bin/time"
        output = os.open(os.path.join(folder, "output.txt"),
                         os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
        self.started_us = time.monotonic_ns() // 1000
        self.pid = os.fork()
        if self.pid == 0:
            try:
                os.chdir(folder)
                os.dup2(output, 1)
                os.dup2(output, 2)
                os.execve(binary, [binary, *arguments], env)
            finally:
                os._exit(127)
        os.close(output)
        self.status = None

    def wait(self, timeout_s):
        """Its exit status once it has ended; killed after timeout_s."""
        deadline = time.monotonic() + timeout_s
        while True:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid == self.pid:
                self.status = os.waitstatus_to_exitcode(status)
                return self.status
            if time.monotonic() > deadline:
                os.kill(self.pid, signal.SIGKILL)
                deadline = float("inf")
            time.sleep(0.02)

    def stop(self, timeout_s=10):
        """Asks it to end as closing the window would, and waits."""
        os.kill(self.pid, signal.SIGTERM)
        return self.wait(timeout_s)

    def timed(self):
        """(wall s, CPU s, peak resident KiB) as GNU time measured them."""
        with open(self.usage) as usage:
            wall, user, system, peak = usage.read().split("\n")[-2].split()
        return float(wall), float(user) + float(system), int(peak)
