# SPDX-License-Identifier: GPL-2.0-or-later
"""The benchmarks' figures from what the runs left: traces, recordings of the speaker, CPU times
and peak memory, each row with its median, its spread, its goal and how it was measured."""

import json
import os
import statistics
import subprocess

import trace_figures

TIMER_HZ = 1193182


def pit_hz(hz):
    """The pitch the PC's timer really gives for hz: 1193182 over the whole divisor."""
    return TIMER_HZ / (TIMER_HZ // hz)


def p99(values):
    """The nearest-rank 99th percentile."""
    ordered = sorted(values)
    return ordered[max(0, -(-99 * len(ordered) // 100) - 1)]


def row(figure, values, goal, low, high, how, unit="", digits=1, spread="range", upto=False):
    """One line of the table: the median and the range (or p99) of values, and whether the
    median (or the p99, or with spread "every" each value) as shown lies from low to under high
    (or up to it)."""
    middle = statistics.median(values)
    judged = [middle]
    if spread == "every":
        shown = f"{min(values):.{digits}f}–{max(values):.{digits}f}{unit}"
        judged = values
    elif spread == "p99":
        tail = p99(values)
        shown = f"p99 {tail:.{digits}f}{unit}, max {max(values):.{digits}f}{unit}"
        judged = [tail]
    else:
        shown = f"{min(values):.{digits}f}–{max(values):.{digits}f}{unit}"
    shown_values = [round(v, digits) for v in judged]
    met = all(low <= v and (v <= high if upto else v < high) for v in shown_values)
    return {"figure": figure, "median": f"{middle:.{digits}f}{unit}", "spread": shown,
            "goal": goal, "met": met, "how": how, "count": len(values)}


def timing_rows(won, keys):
    ratios = {}
    for run in [*won, keys]:
        game, _ = trace_figures.load(os.path.join(run["folder"], "trace.jsonl"))
        phases = trace_figures.phases(game) if run is not keys else trace_figures.tunes(
            game, trace_figures.delays(game))
        for name, wall_us, sum_ms in phases:
            ratios.setdefault((name, sum_ms), []).append(wall_us / (sum_ms * 1000))
    return [row(f"timing: {name} ({sum_ms} ms of pauses)", values, "1.000–1.010", 1.0, 1.01,
                "wall time on the trace ÷ the sum of the game's pauses; every occurrence in "
                "every window run", digits=3, spread="every", upto=True)
            for (name, sum_ms), values in ratios.items()]


def audio_rows(won, tones_tool):
    length_ms, pitch_pct = [], []
    for run in won:
        game, sounds = trace_figures.load(os.path.join(run["folder"], "trace.jsonl"))
        expected = trace_figures.expected_tones(game, sounds)
        lines = subprocess.run([tones_tool, os.path.join(run["folder"], "speaker.raw")],
                               check=True, capture_output=True, text=True).stdout.splitlines()
        measured = {}
        for step in map(json.loads, lines):
            measured.setdefault(step["tone"], []).append(step)
        if len(measured) != len(expected):
            raise RuntimeError(f"{len(measured)} tones recorded, {len(expected)} played "
                               f"in {run['folder']}")
        for tone, steps in zip(expected, measured.values()):
            if len(tone) != len(steps):
                raise RuntimeError(f"a tone of {len(tone)} steps recorded with {len(steps)}")
            for (hz, ms), step in zip(tone, steps):
                length_ms.append(abs((step["end"] - step["start"]) / 48 - ms))
                pitch_pct.append(abs(step["hz"] / pit_hz(hz) - 1) * 100)
    how = (f"{len(length_ms) // len(won)} steps of pitch of the won game, as SDL's disk driver "
           "wrote them, found from the wave's zero crossings")
    return [row("audio: a tone's length against its pauses", length_ms, "within 1 ms", 0, 1,
                "|length − table|; " + how, " ms", digits=2, spread="every", upto=True),
            row("audio: pitch against 1193182 / divisor", pitch_pct, "within 0.5 %", 0, 0.5,
                "|pitch ÷ the PC's − 1|; " + how, " %", digits=3, spread="every", upto=True)]


def key_rows(keys):
    game, sounds = trace_figures.load(os.path.join(keys["folder"], "trace.jsonl"))
    to_screen, to_sound = trace_figures.key_latencies(game, sounds)
    how = (f"{{}} of {len(to_screen)} arrow keys typed by xdotool 250 ms apart, from the key's "
           "arrival from SDL")
    return [row("key to screen", [us / 1000 for us in to_screen], "p99 < 16.7 ms", 0, 16.7,
                how.format("to the first frame presented that shows its step (the cursor "
                           "erased)"), " ms", spread="p99"),
            row("key to sound", [us / 1000 for us in to_sound], "p99 < 25 ms", 0, 25,
                how.format("to the sample where its beep starts, as that sample's block went to "
                           "the sound device"), " ms", spread="p99")]


def compute(won, keys, starts, quick, tones_tool):
    rows = timing_rows(won, keys)
    rows += audio_rows(won, tones_tool)
    rows += key_rows(keys)
    rows.append(row("idle CPU at the prompt", [share * 100 for share in keys["idle_prompt"]],
                    "< 0.5 %", 0, 0.5, "10 s waiting for the answer, the cursor blinking, in "
                    "five stretches of 2 s; all threads' time from /proc, sound on SDL's dummy "
                    "device", " %", digits=2))
    rows.append(row("idle CPU on the board", [share * 100 for share in keys["idle_board"]],
                    "< 0.5 %", 0, 0.5, "10 s waiting for a key in play, as above", " %",
                    digits=2))
    rows.append(row("CPU of a whole game", [r["cpu_s"] / r["wall_s"] * 100 for r in won],
                    "< 5 %", 0, 5, f"the won game ({len(won)} runs), its CPU time ÷ its wall "
                    "time, exec to exit", " %", digits=2))
    rows.append(row("start-up", starts, "< 150 ms", 0, 150,
                    f"{len(starts)} runs: exec to the first frame presented", " ms"))
    rows.append(row("peak memory, window", [r["rss_kib"] / 1024 for r in won], "< 40 MB", 0, 40,
                    "maximum resident set of the won game's window runs", " MiB"))
    rows.append(row("peak memory, headless", [quick["rss_kib"] / 1024], "< 8 MB", 0, 8,
                    "maximum resident set of the won game headless", " MiB"))
    rows.append(row("peak memory, the game without SDL and chafa",
                    [quick["in_process_rss_kib"] / 1024], "—", 0, float("inf"),
                    "maximum resident set of the in-process benchmark below: the same game "
                    "code, headless, in a program that does not link the window's libraries",
                    " MiB"))
    rows.append(row("headless, whole process", quick["process_ms"], "—", 0, float("inf"),
                    f"hyperfine, 30 runs of the won game ({quick['game_s']:.1f} s of clock)",
                    " ms"))
    per_90_s = [ms * 90 / quick["game_s"] for ms in quick["in_process_ms"]]
    rows.append(row("headless, in-process, per 90 s of clock", per_90_s, "< 10 ms", 0, 10,
                    f"Google Benchmark, 15 repetitions of {quick['iterations']} games on a fresh "
                    f"platform each; the won game is {quick['game_s']:.1f} s of clock", " ms",
                    digits=2))
    return {"rows": rows, "won_runs": len(won)}
