# SPDX-License-Identifier: GPL-2.0-or-later
"""Measurements taken from outside a process: its wake-ups and CPU time from /proc, what it has
mapped and its peak memory at its very end, and how long it takes to put its first pixels on an
X server."""

import fcntl
import os
import subprocess
import time

# Libraries a run maps only when it plays in a window, in a terminal or with sound.
DEVICE_LIBRARIES = ("libSDL2", "libX11", "libxcb", "libwayland", "libpulse", "libasound",
                    "libdbus", "libchafa", "libglib")


def task_counters(pid):
    """For each thread: (context switches, voluntary and not, and CPU ns so far)."""
    counters = {}
    tasks = f"/proc/{pid}/task"
    for task in os.listdir(tasks):
        try:
            with open(f"{tasks}/{task}/status") as status:
                switches = sum(int(line.split()[1]) for line in status
                               if line.startswith(("voluntary_ctxt", "nonvoluntary_ctxt")))
            with open(f"{tasks}/{task}/schedstat") as stat:
                cpu_ns = int(stat.read().split()[0])
            counters[task] = (switches, cpu_ns)
        except (FileNotFoundError, ProcessLookupError):
            pass  # a thread that has just ended
    return counters


def idle_stretches(pid, stretches, seconds):
    """(wake-ups a second, share of a core) of all the process's threads in each stretch. A
    thread that ends within a stretch counts up to its last reading, one that starts from 0."""
    results = []
    for _ in range(stretches):
        before, began = task_counters(pid), time.monotonic()
        time.sleep(seconds)
        after, took = task_counters(pid), time.monotonic() - began
        wakes = cpu = 0
        for task, (switches, cpu_ns) in after.items():
            old_switches, old_cpu = before.get(task, (0, 0))
            wakes += switches - old_switches
            cpu += cpu_ns - old_cpu
        results.append((wakes / took, cpu / 1e9 / took))
    return results


def peak_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM"):
                return int(line.split()[1])
    return 0


def at_its_end(command, folder):
    """Runs command with its standard output and error into a pipe left full, so that it stops
    at its very end, in its last write; then its mapped files and its peak memory (KiB) so far,
    and it is let go."""
    read_end, write_end = os.pipe()
    fcntl.fcntl(write_end, fcntl.F_SETFL, os.O_NONBLOCK)
    try:
        while True:
            os.write(write_end, b"\0" * 4096)
    except BlockingIOError:
        pass
    fcntl.fcntl(write_end, fcntl.F_SETFL, 0)
    process = subprocess.Popen(command, cwd=folder, stdout=write_end, stderr=write_end)
    os.close(write_end)
    mapped, peak = set(), 0
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        with open(f"/proc/{process.pid}/syscall") as syscall:
            waiting = syscall.read().split()[0]
        if waiting in ("1", "20"):  # blocked in write or writev
            with open(f"/proc/{process.pid}/maps") as maps:
                mapped = {line.split()[-1] for line in maps if "/" in line}
            peak = peak_kib(process.pid)
            break
        time.sleep(0.002)
    with os.fdopen(read_end, "rb") as drain:
        while drain.read(65536):
            pass
    process.wait()
    return mapped, peak


def device_libraries(mapped):
    return sorted({os.path.basename(path) for path in mapped
                   if any(os.path.basename(path).startswith(name) for name in DEVICE_LIBRARIES)})


def first_pixels_ms(tool, colour, command, environment, folder):
    """Exec to the first pixels of colour ("green" or "any") on $DISPLAY, as first_pixels reads
    them back from the server."""
    result = subprocess.run([tool, colour, "--", *command], cwd=folder, env=environment,
                            capture_output=True, text=True, check=False)
    if result.returncode != 0:
        raise RuntimeError(f"no first pixels from {command[0]}: {result.stderr[-300:]}")
    return float(result.stdout)
