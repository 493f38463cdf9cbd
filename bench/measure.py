# SPDX-License-Identifier: GPL-2.0-or-later
"""Runs every measurement of bench/run on a release build and writes docs/benchmarks.md: the won
game in windows with the speaker on SDL's disk driver, 100 arrow keys, keys after long silences
and the idle waits in another window, start-ups read back from the X server, DOSBox beside them
as an anchor, what a headless run maps, and the game headless as a process and in-process."""

import argparse
import json
import os
import shutil
import subprocess
import tempfile
import time

import figures
import outside
import report
import trace_figures
from desktop import Game, Xvfb, XServers

DOSBOX = shutil.which("dosbox")

HERE = os.path.dirname(os.path.abspath(__file__))
WON_GAME = os.path.join(HERE, "won_game.keys")
ARROW_KEYS = (["Right"] * 5 + ["Left"] * 5) * 10  # every step taken, from column 0 and back


def won_games(binary, count, work):
    """The won game replayed in count windows at once, each on its own X server, a few seconds
    apart so that their drawing does not coincide."""
    runs = []
    with XServers(count) as servers:
        for n, server in enumerate(servers):
            folder = os.path.join(work, f"won{n}")
            os.makedirs(folder)
            environment = {"DISPLAY": server.display, "SDL_AUDIODRIVER": "disk",
                           "SDL_DISKAUDIOFILE": os.path.join(folder, "speaker.raw")}
            game = Game(binary, [f"--keys={WON_GAME}", "--scale=2", "--trace=trace.jsonl"],
                        folder, environment, timed=True)
            runs.append((folder, game))
            time.sleep(2.5)
        for folder, game in runs:
            if game.wait(200) != 0:
                raise RuntimeError(f"the won game in a window ended with {game.status}, see "
                                   f"{folder}/output.txt")
    measured = [(folder, *game.timed()) for folder, game in runs]
    return [{"folder": folder, "wall_s": wall_s, "cpu_s": cpu_s, "rss_kib": rss_kib}
            for folder, wall_s, cpu_s, rss_kib in measured]


def keys_and_idle(binary, work):
    """One window with sound on SDL's dummy device: 10 s waiting at the prompt once 2 s of
    silence have passed, the answer, 10 s waiting on the board likewise, 100 arrow keys 250 ms
    apart, 8 more each after 3 s of silence, then Escape and a key to end."""
    folder = os.path.join(work, "keys")
    os.makedirs(folder)
    with Xvfb() as server:
        game = Game(binary, ["--scale=2", "--trace=trace.jsonl"], folder,
                    {"DISPLAY": server.display, "SDL_AUDIODRIVER": "dummy"})
        window = server.find_window()
        # The title's last beep ends at 1.65 s, the prompt comes at 2.35 s.
        time.sleep(max(0, game.started_us / 1e6 + 4.0 - time.monotonic()))
        prompt = outside.idle_stretches(game.pid, 5, 2)
        server.press(window, ["0", "Return"])
        time.sleep(6.0)  # the answer's beeps, the intro, the grid, the backs, 2 s of silence
        board = outside.idle_stretches(game.pid, 5, 2)
        server.press(window, ARROW_KEYS, delay_ms=250)
        for key in ["Right", "Left"] * 4:  # from column 0, every one a step
            time.sleep(3.0)
            server.press(window, [key])
        time.sleep(0.5)
        server.press(window, ["Escape"])
        time.sleep(2)  # tune 3, then the table waits for a key
        server.press(window, ["space"])
        if game.wait(20) != 0:
            raise RuntimeError(f"the keys' window ended with {game.status}, see {folder}")
    return {"folder": folder, "idle_prompt": prompt, "idle_board": board}


def dosbox_idle(work):
    """DOSBox with an empty configuration at its own prompt: 10 s of its wake-ups and CPU, and
    its peak memory."""
    folder = os.path.join(work, "dosbox")
    os.makedirs(folder)
    empty = os.path.join(folder, "empty.conf")
    open(empty, "w").close()
    with Xvfb() as server:
        game = Game(DOSBOX, ["-conf", empty], folder,
                    {"DISPLAY": server.display, "SDL_AUDIODRIVER": "dummy", "HOME": folder})
        time.sleep(3)
        stretches = outside.idle_stretches(game.pid, 5, 2)
        peak = outside.peak_kib(game.pid)
        game.stop(timeout_s=2)
    return {"idle": stretches, "rss_kib": peak}


def start_ups(binary, tool, bare_window, work, count):
    """From just before exec to the title's first line on the X server (black root window), read
    back from the server, count times; DOSBox's first pixels likewise where the machine has it."""
    game_ms, dosbox_ms, bare_ms = [], [], []
    with Xvfb(black=True) as server:
        for n in range(count):
            folder = os.path.join(work, f"start{n}")
            os.makedirs(folder)
            environment = dict(os.environ, DISPLAY=server.display, SDL_AUDIODRIVER="dummy")
            game_ms.append(outside.first_pixels_ms(tool, "green", [binary, "--scale=2"],
                                                   environment, folder))
            if n % 2 == 1:
                bare_ms.append(outside.first_pixels_ms(tool, "green", [bare_window],
                                                       environment, folder))
            if DOSBOX and n % 2 == 0:
                empty = os.path.join(folder, "empty.conf")
                open(empty, "w").close()
                environment["HOME"] = folder
                dosbox_ms.append(outside.first_pixels_ms(tool, "any", [DOSBOX, "-conf", empty],
                                                         environment, folder))
    return {"game": game_ms, "dosbox": dosbox_ms, "bare": bare_ms}


def mapped_at_end(binary, work):
    """What --version and a headless game have mapped at their very end, and their peak memory;
    and how the peak grows with a run's length (1,000 and 64,000 Enters in play)."""
    folder = os.path.join(work, "maps")
    os.makedirs(folder)
    script = os.path.join(folder, "answer.keys")
    with open(script, "w") as keys:
        keys.write('"0" enter')
    version = outside.at_its_end([binary, "--version"], folder)
    game = outside.at_its_end([binary, "--headless", f"--keys={script}"], folder)
    lengths = {}
    for enters in (1000, 64000):
        with open(script, "w") as keys:
            keys.write('"0" enter ' + "enter " * enters)
        lengths[str(enters)] = outside.at_its_end(
            [binary, "--headless", f"--keys={script}"], folder)[1]
    return {"version": [outside.device_libraries(version[0]), len(version[0]), version[1]],
            "headless": [outside.device_libraries(game[0]), len(game[0]), game[1]],
            "lengths": lengths}


def render_cost(tool):
    """ns a sample of the speaker's sound costs the audio thread, silent, at 100 and 3000 Hz."""
    output = subprocess.run([tool, "--benchmark_format=json", "--benchmark_repetitions=5"],
                            check=True, capture_output=True, text=True).stdout
    cost = {}
    for run in json.loads(output)["benchmarks"]:
        if run["run_type"] == "iteration":
            cost.setdefault(run["name"].split("/")[1], []).append(run["ns_per_sample"] * 1e9)
    return cost


def headless(binary, benchmark, work):
    folder = os.path.join(work, "headless")
    os.makedirs(folder)
    game = Game(binary, ["--headless", f"--keys={WON_GAME}", "--trace=trace.jsonl"], folder, {},
                timed=True)
    if game.wait(30) != 0:
        raise RuntimeError(f"the headless game ended with {game.status}")
    rss_kib = game.timed()[2]
    with open(os.path.join(folder, "trace.jsonl")) as trace:
        game_s = max(json.loads(line)["t"] for line in trace) / 1e6
    os.remove(os.path.join(folder, "result.dat"))
    subprocess.run(["hyperfine", "--style", "none", "--warmup", "3", "--runs", "30",
                    "--prepare", "rm -f result.dat", "--export-json", "hyperfine.json",
                    f"{binary} --headless --keys={WON_GAME}"],
                   cwd=folder, check=True, stdout=subprocess.DEVNULL)
    with open(os.path.join(folder, "hyperfine.json")) as result:
        process_s = json.load(result)["results"][0]["times"]
    # The same games in-process, on a fresh platform each.
    in_process = subprocess.run([benchmark, "--benchmark_repetitions=15", "--benchmark_format=json"],
                                check=True, capture_output=True, text=True).stdout
    runs = [b for b in json.loads(in_process)["benchmarks"] if b["run_type"] == "iteration"]
    return {"rss_kib": rss_kib, "game_s": game_s, "process_ms": [t * 1000 for t in process_s],
            "in_process_ms": [b["real_time"] for b in runs],
            "iterations": runs[0]["iterations"]}


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", required=True, help="the release build folder")
    parser.add_argument("--out", required=True, help="the page to write")
    parser.add_argument("--won-games", type=int, default=2)
    parser.add_argument("--keep", action="store_true", help="keep the runs' folders")
    parser.add_argument("--again", metavar="FOLDER",
                        help="only work the figures out again from the runs kept in FOLDER")
    options = parser.parse_args()
    binary = os.path.abspath(os.path.join(options.build, "hosts", "desktop", "tolimoza"))
    tools = os.path.abspath(os.path.join(options.build, "bench"))
    if options.again:
        with open(os.path.join(options.again, "runs.json")) as runs:
            won, keys, starts, quick, extra, seconds = json.load(runs)
        results = figures.compute(won, keys, starts, quick, extra,
                                  os.path.join(tools, "speaker_tones"))
        results["seconds"] = seconds
        report.write(options.out, results)
        return
    work = tempfile.mkdtemp(prefix="tolimoza-bench-")
    began = time.monotonic()
    try:
        print("the won game in windows ...", flush=True)
        won = won_games(binary, options.won_games, work)
        print("keys and idle waits in a window ...", flush=True)
        keys = keys_and_idle(binary, work)
        print("start-ups ...", flush=True)
        starts = start_ups(binary, os.path.join(tools, "first_pixels"),
                           os.path.join(tools, "bare_window"), work, 10)
        print("DOSBox idle, maps, the speaker's cost ...", flush=True)
        extra = {"dosbox": dosbox_idle(work) if DOSBOX else None,
                 "maps": mapped_at_end(binary, work),
                 "render": render_cost(os.path.join(tools, "speaker_render"))}
        print("headless ...", flush=True)
        quick = headless(binary, os.path.join(tools, "headless_benchmark"), work)
        seconds = time.monotonic() - began
        with open(os.path.join(work, "runs.json"), "w") as runs:
            json.dump([won, keys, starts, quick, extra, seconds], runs)
        results = figures.compute(won, keys, starts, quick, extra,
                                  os.path.join(tools, "speaker_tones"))
        results["seconds"] = seconds
        report.write(options.out, results)
        print(f"wrote {options.out} in {results['seconds']:.0f} s", flush=True)
    finally:
        if options.keep:
            print(f"the runs are in {work}")
        else:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
