# SPDX-License-Identifier: GPL-2.0-or-later
"""Runs every measurement of bench/run on a release build and writes docs/benchmarks.md: the won
game in windows with the speaker on SDL's disk driver, 100 arrow keys and the idle waits in
another window, start-ups, and the game headless as a process and in-process."""

import argparse
import json
import os
import shutil
import subprocess
import tempfile
import time

import figures
import report
import trace_figures
from desktop import Game, Xvfb, XServers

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


def idle_shares(game, windows, seconds):
    """The share of one core the game took in each of windows stretches of seconds."""
    shares = []
    for _ in range(windows):
        before_ns, before = game.cpu_ns(), time.monotonic()
        time.sleep(seconds)
        shares.append((game.cpu_ns() - before_ns) / 1e9 / (time.monotonic() - before))
    return shares


def keys_and_idle(binary, work):
    """One window with sound on SDL's dummy device: 10 s waiting at the prompt, the answer, 10 s
    waiting on the board, 100 arrow keys 250 ms apart, then Escape and a key to end."""
    folder = os.path.join(work, "keys")
    os.makedirs(folder)
    with Xvfb() as server:
        game = Game(binary, ["--scale=2", "--trace=trace.jsonl"], folder,
                    {"DISPLAY": server.display, "SDL_AUDIODRIVER": "dummy"})
        window = server.find_window()
        time.sleep(max(0, game.started_us / 1e6 + 3.5 - time.monotonic()))  # the title: 2.35 s
        prompt = idle_shares(game, 5, 2)
        server.press(window, ["0", "Return"])
        time.sleep(4.5)  # the answer's beeps, the intro, the grid and the backs: 3.2 s
        board = idle_shares(game, 5, 2)
        server.press(window, ARROW_KEYS, delay_ms=250)
        time.sleep(0.5)
        server.press(window, ["Escape"])
        time.sleep(2)  # tune 3, then the table waits for a key
        server.press(window, ["space"])
        if game.wait(20) != 0:
            raise RuntimeError(f"the keys' window ended with {game.status}, see {folder}")
    return {"folder": folder, "idle_prompt": prompt, "idle_board": board}


def start_ups(binary, work, count):
    """From just before exec to the first frame presented, count times in one X server."""
    times_ms = []
    with Xvfb() as server:
        for n in range(count):
            folder = os.path.join(work, f"start{n}")
            os.makedirs(folder)
            game = Game(binary, ["--scale=2", "--trace=trace.jsonl"], folder,
                        {"DISPLAY": server.display, "SDL_AUDIODRIVER": "dummy"})
            time.sleep(0.6)
            game.stop()
            first_us = trace_figures.first_frame_us(os.path.join(folder, "trace.jsonl"))
            times_ms.append((first_us - game.started_us) / 1000)
    return times_ms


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
    # The same games in a process that links neither SDL nor chafa, for its peak memory too.
    usage = os.path.join(folder, "benchmark-usage.txt")
    in_process = subprocess.run(
        ["/usr/bin/time", "-f", "%M", "-o", usage, benchmark, "--benchmark_repetitions=15",
         "--benchmark_format=json"], check=True, capture_output=True, text=True).stdout
    runs = [b for b in json.loads(in_process)["benchmarks"] if b["run_type"] == "iteration"]
    with open(usage) as peak:
        in_process_rss_kib = int(peak.read().split()[-1])
    return {"rss_kib": rss_kib, "game_s": game_s, "process_ms": [t * 1000 for t in process_s],
            "in_process_ms": [b["real_time"] for b in runs],
            "iterations": runs[0]["iterations"], "in_process_rss_kib": in_process_rss_kib}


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
            won, keys, starts, quick, seconds = json.load(runs)
        results = figures.compute(won, keys, starts, quick, os.path.join(tools, "speaker_tones"))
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
        starts = start_ups(binary, work, 10)
        print("headless ...", flush=True)
        quick = headless(binary, os.path.join(tools, "headless_benchmark"), work)
        seconds = time.monotonic() - began
        with open(os.path.join(work, "runs.json"), "w") as runs:
            json.dump([won, keys, starts, quick, seconds], runs)
        results = figures.compute(won, keys, starts, quick, os.path.join(tools, "speaker_tones"))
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
