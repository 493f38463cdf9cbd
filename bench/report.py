# SPDX-License-Identifier: GPL-2.0-or-later
"""Writes docs/benchmarks.md from the figures: the machine and the date, the table, the browser's
figures as web/measure last wrote them into docs/web.md, and the notes of bench/notes.md."""

import datetime
import os
import platform
import re
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def output(*command):
    result = subprocess.run(command, capture_output=True, text=True, check=False, cwd=ROOT)
    return result.stdout.strip()


def machine():
    cores = len(os.sched_getaffinity(0))
    model = "an unnamed processor"
    with open("/proc/cpuinfo") as info:
        for line in info:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    sdl = output("dpkg-query", "-W", "-f=${Version}", "libsdl2-2.0-0")
    commit = output("git", "rev-parse", "--short", "HEAD")
    if output("git", "status", "--porcelain", "--untracked-files=no"):
        commit += " with changes"
    return (f"{cores} cores of {model}, Linux {platform.release()}, SDL {sdl or 'unknown'}, "
            f"Xvfb for the window; commit {commit}")


def browser_section():
    with open(os.path.join(ROOT, "docs", "web.md")) as page:
        text = page.read()
    found = re.search(r"<!-- measurements: written by web/measure -->\n(.*?)<!-- end of measurements -->",
                      text, re.S)
    if not found:
        return "web/measure has not written its measurements into docs/web.md yet.\n"
    return found.group(1)


def table(rows):
    lines = ["| figure | median | spread | goal | met | how it was measured |",
             "| --- | --- | --- | --- | --- | --- |"]
    for row in rows:
        met = "—" if row["goal"] == "—" else ("yes" if row["met"] else "**no**")
        lines.append(f"| {row['figure']} | {row['median']} | {row['spread']} | {row['goal']} "
                     f"| {met} | {row['how']} |")
    return "\n".join(lines) + "\n"


def write(path, results):
    today = datetime.date.today().isoformat()
    missed = [row["figure"] for row in results["rows"] if row["goal"] != "—" and not row["met"]]
    with open(os.path.join(HERE, "notes.md")) as notes:
        notes_text = notes.read()
    page = f"""# Benchmarks

<!-- Written by bench/run: run it again rather than editing this page. -->
Measured by `bench/run` on {today}: {machine()}. The whole run took {results['seconds']:.0f} s.

Figures are medians over repeated runs or many occurrences in a run; a ratio is taken within one
run, since a single absolute time means little on a shared machine. Spread is the range, or the
99th percentile where the goal is one. A goal is judged on the median, on the 99th percentile
where it names one, and on every value for the timing ratios and the tones. Every window run is
a real SDL window on a private X server (Xvfb) at `--scale=2`, with the times taken from
the game's own trace (`--trace=FILE`).

{table(results['rows'])}
{"Every goal was met." if not missed else "Missed: " + ", ".join(missed) + "."}

## In a browser

From [the browser page's notes](web.md), where `web/measure` writes them (it needs emscripten and
Chromium, so bench/run copies its last figures rather than running it):

{browser_section()}
{notes_text}"""
    with open(path, "w") as out:
        out.write(page)
