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
    length_ms, pitch_pct, alias_db = [], [], []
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
                if step["alias_db"] is not None:
                    alias_db.append(step["alias_db"])
    how = (f"{len(length_ms) // len(won)} steps of pitch of the won game, as SDL's disk driver "
           "wrote them, found from the wave's zero crossings")
    return [row("audio: a tone's length against its pauses", length_ms, "within 0.1 ms", 0, 0.1,
                "|length − table|; " + how, " ms", digits=2, spread="every", upto=True),
            row("audio: aliasing of each tone", alias_db, "≤ −80 dB", -1000, -80,
                "energy away from the odd harmonics against the fundamental's, in the steady "
                f"middle of each of the {len(alias_db)} steps of 1024 samples or more (Kaiser "
                "window, as the audio tests take it); " + how, " dB", spread="every", upto=True),
            row("audio: pitch against 1193182 / divisor", pitch_pct, "within 0.5 %", 0, 0.5,
                "|pitch ÷ the PC's − 1|; " + how, " %", digits=3, spread="every", upto=True)]


def key_rows(keys):
    game, sounds = trace_figures.load(os.path.join(keys["folder"], "trace.jsonl"))
    to_screen, to_sound, after_silence = trace_figures.key_latencies(game, sounds)
    soon = [us / 1000 for us, silent in zip(to_sound, after_silence) if not silent]
    late = [us / 1000 for us, silent in zip(to_sound, after_silence) if silent]
    how = (f"{{}} of {len(to_screen)} arrow keys typed by xdotool 250 ms (or 3 s) apart, from the "
           "key's arrival from SDL")
    to_sample = ("to the sample where its beep's middle sounds, as that sample's block went to the "
                 "sound device")
    return [row("key to screen", [us / 1000 for us in to_screen], "p99 < 16.7 ms", 0, 16.7,
                how.format("to the first frame presented that shows its step (the cursor "
                           "erased)"), " ms", spread="p99"),
            row("key to sound, within 2 s of the last sound", soon, "p99 < 25 ms", 0, 25,
                f"{len(soon)} arrow keys 250 ms apart, " + to_sample, " ms", spread="p99"),
            row("key to sound, after a long silence (the device resting)", late, "p99 < 40 ms",
                0, 40, f"{len(late)} arrow keys each 3 s after the last sound, " + to_sample,
                " ms", spread="p99")]


def intro_rows(won, keys):
    counts, gaps, together = [], [], []
    for run in [*won, keys]:
        game, sounds = trace_figures.load(os.path.join(run["folder"], "trace.jsonl"))
        frames = trace_figures.intro_frames(game)
        counts.append(len(frames))
        gaps.extend((b - a) / 1000 for a, b in zip(frames, frames[1:]))
        together.append(trace_figures.first_line_against_first_beep(game, sounds) / 1000)
    runs = f"{len(counts)} window runs at 60 Hz"
    return [row("intro: frames presented in its 500 ms", counts, "≥ 28", 28, float("inf"),
                f"frames on the trace between the intro's first pause and its last; {runs}",
                digits=0, spread="every"),
            row("intro: longest gap between frames", [max(gaps)], "≤ 20 ms", 0, 20,
                f"the longest of {len(gaps)} gaps, {runs}", " ms", upto=True),
            row("title: first line against its first beep", [abs(t) for t in together],
                "within a frame (16.7 ms)", 0, 16.7, "the first frame presented against the "
                f"middle of the first beep's first edge, both on the run's clock; {runs}", " ms",
                spread="every", upto=True)]


def idle_rows(keys, dosbox):
    rows = []
    for name, stretches, wake_goal, wake_high in (("at the prompt", keys["idle_prompt"],
                                                   "≤ 10 /s", 10),
                                                  ("on the board", keys["idle_board"],
                                                   "≤ 2 /s", 2)):
        how = ("10 s once 2 s of silence have passed, in five stretches of 2 s; every thread's "
               "context switches (voluntary and not) from /proc, sound on SDL's dummy device")
        rows.append(row(f"wake-ups {name}", [w for w, _ in stretches], wake_goal, 0, wake_high,
                        how, " /s", upto=True))
        rows.append(row(f"idle CPU {name}", [c * 100 for _, c in stretches], "≤ 0.1 %", 0, 0.1,
                        how.replace("context switches (voluntary and not)", "run time"), " %",
                        digits=2, upto=True))
    if dosbox:
        rows.append(row("DOSBox at its prompt: wake-ups (anchor)", [w for w, _ in dosbox["idle"]],
                        "—", 0, float("inf"), "DOSBox 0.74 with an empty configuration, in the "
                        "same run, measured as above", " /s"))
        rows.append(row("DOSBox at its prompt: idle CPU (anchor)",
                        [c * 100 for _, c in dosbox["idle"]], "—", 0, float("inf"),
                        "as above", " %", digits=2))
    return rows


def start_and_memory_rows(won, starts, quick, extra):
    rows = []
    dosbox = starts["dosbox"]
    goal_ms = 35
    rows.append(row("start-up: exec to the first pixels", starts["game"], "< 35 ms", 0, goal_ms,
                    f"{len(starts['game'])} runs: exec to the title's first line (light green) "
                    "read back from the X server (Xvfb, black root), sound on SDL's dummy device",
                    " ms"))
    if dosbox:
        rows.append(row("DOSBox: exec to the first pixels (anchor)", dosbox, "—", 0,
                        float("inf"), f"{len(dosbox)} runs of DOSBox 0.74 with an empty "
                        "configuration, in the same X server, its first pixel of any colour",
                        " ms"))
    rows.append(row("a bare Xlib window: exec to the first pixels (anchor)", starts["bare"], "—",
                    0, float("inf"), f"{len(starts['bare'])} runs of bench/bare_window (a window "
                    "mapped and a line of the title's green filled in), measured as above: the "
                    "floor of this measure", " ms"))
    rows.append(row("peak memory, window", [r["rss_kib"] / 1024 for r in won], "≤ 22 MiB", 0, 22,
                    "maximum resident set of the won game's window runs", " MiB", upto=True))
    if extra["dosbox"]:
        rows.append(row("DOSBox: peak memory (anchor)", [extra["dosbox"]["rss_kib"] / 1024], "—",
                        0, float("inf"), "its VmHWM after 13 s at its prompt", " MiB"))
    maps = extra["maps"]
    for name, key in (("--version", "version"), ("a headless game", "headless")):
        libraries, count, peak = maps[key]
        rows.append(row(f"peak memory, {name}", [peak / 1024], "< 6 MiB", 0, 6,
                        "VmHWM at the very end of the run (held in its last write)", " MiB"))
        rows.append(row(f"window, terminal and sound libraries mapped by {name}",
                        [len(libraries)], "none", 0, 1,
                        f"of the {count} files in /proc/PID/maps at its end: "
                        f"{', '.join(libraries) or 'none'}", digits=0))
    lengths = maps["lengths"]
    rows.append(row("memory with run length: 63,000 more Enters",
                    [(lengths["64000"] - lengths["1000"]) / 1024], "flat (< 0.1 MiB)", -1,
                    0.1, "peak of a headless game with 64,000 Enters in play against one with "
                    "1,000; the key script is read as the game goes, 16 KiB at a time", " MiB",
                    digits=2))
    rows.append(row("headless, whole process", quick["process_ms"], "—", 0, float("inf"),
                    f"hyperfine, 30 runs of the won game ({quick['game_s']:.1f} s of clock)",
                    " ms"))
    return rows


def render_rows(render):
    names = {"0": "silence", "100": "100 Hz", "3000": "3000 Hz"}
    return [row(f"the speaker's cost per sample, {names[arg]}", values, "—", 0, float("inf"),
                "Google Benchmark, blocks of 240 samples rendered by the audio thread's stream, "
                "5 repetitions", " ns", digits=1) for arg, values in render.items()]


def compute(won, keys, starts, quick, extra, tones_tool):
    rows = timing_rows(won, keys)
    rows += audio_rows(won, tones_tool)
    rows += render_rows(extra["render"])
    rows += intro_rows(won, keys)
    rows += key_rows(keys)
    rows += idle_rows(keys, extra["dosbox"])
    rows.append(row("CPU of a whole game", [r["cpu_s"] / r["wall_s"] * 100 for r in won],
                    "< 5 %", 0, 5, f"the won game ({len(won)} runs), its CPU time ÷ its wall "
                    "time, exec to exit", " %", digits=2))
    rows += start_and_memory_rows(won, starts, quick, extra)
    rows.append(row("peak memory, the won game headless", [quick["rss_kib"] / 1024], "< 6 MiB",
                    0, 6, "maximum resident set of the won game headless (GNU time)", " MiB"))
    per_90_s = [ms * 90 / quick["game_s"] for ms in quick["in_process_ms"]]
    rows.append(row("headless, in-process, per 90 s of clock", per_90_s, "< 10 ms", 0, 10,
                    f"Google Benchmark, 15 repetitions of {quick['iterations']} games on a fresh "
                    f"platform each; the won game is {quick['game_s']:.1f} s of clock", " ms",
                    digits=2))
    return {"rows": rows, "won_runs": len(won)}
