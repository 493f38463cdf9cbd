# SPDX-License-Identifier: GPL-2.0-or-later
"""Figures read from a run's trace (--trace): how long each part of the game took against the sum
of its pauses, how long a key took to show and to sound, and where each tone was rendered. The
game's thread writes its events in the order they happened; the audio's come in later lines."""

import json

# The tunes by their first two notes; each ends with its pause of 800 ms.
TUNES = {(3000, 2500): "tune 1 (game won)", (500, 1000): "tune 2 (pair found)",
         (1000, 500): "tune 3 (game over)"}
# What the title, the intro, the grid and the backs pause for, as the game times them.
TITLE_MS = [150, 500, 150, 700, 150, 700]
ANSWER_MS = [150, 70, 150]
INTRO_MS = [1] * 500
GRID_MS = [150, 30] * 5 + [150, 10] * 5
BACKS_MS = [100] * 6
ARROWS = {77: "right", 75: "left", 72: "up", 80: "down"}
# The speaker's fades take 72 samples.
HALF_FADE_FRAMES = 36
# The sound device rests after 2 s of silence.
REST_AFTER_US = 2_000_000


def load(path):
    with open(path) as lines:
        events = [json.loads(line) for line in lines]
    game = [event for event in events if event["ev"] != "sound"]
    sounds = [event for event in events if event["ev"] == "sound"]
    return game, sounds


def delays(game):
    """Each Delay as (index of its begin, its end event, ms), in order."""
    found, begun = [], None
    for i, event in enumerate(game):
        if event["ev"] == "delay_begin":
            begun = i
        elif event["ev"] == "delay_end":
            found.append((begun, event, game[begun]["ms"]))
    return found


def phases(game):
    """(name, wall µs, sum of pauses ms) for the title up to the prompt, the answer's beeps, the
    intro, the grid's drawing, the backs and every tune. A part runs from where the clock of its
    first pause starts (the end of the part before it, when the pause continues its deadline) to
    the moment its last pause really ended, so the drawing between pauses and the last wake-up's
    lateness count."""
    waits = delays(game)
    first_key = next(i for i, e in enumerate(game) if e["ev"] == "key_taken")
    title = [w for w in waits if w[0] < first_key]
    enter = next(i for i, e in enumerate(game) if e["ev"] == "key_taken" and e["code"] == 13)
    rest = [w for w in waits if w[0] > enter]
    parts = [("title, up to the prompt", TITLE_MS, title)]
    for name, pattern in (("the answer's two beeps", ANSWER_MS), ("intro", INTRO_MS),
                          ("grid", GRID_MS), ("card backs", BACKS_MS)):
        parts.append((name, pattern, rest[:len(pattern)]))
        rest = rest[len(pattern):]
    result = []
    for name, pattern, part in parts:
        if [w[2] for w in part] != pattern:
            raise ValueError(f"the pauses of the {name} are not its own")
        result.append((name, wall_us(game, part), sum(pattern)))
    return result + tunes(game, waits)


def wall_us(game, part):
    return part[-1][1]["t"] - game[part[0][0]]["from"]


def tunes(game, waits):
    found = []
    speakers = [i for i, e in enumerate(game) if e["ev"] == "speaker"]
    for before, first, second in zip([None, *speakers], speakers, speakers[1:]):
        name = TUNES.get((game[first]["hz"], game[second]["hz"]))
        # A tune starts out of silence: the same two notes inside another tune are not one.
        if name is None or (before is not None and game[before]["hz"] != 0):
            continue
        part = [w for w in waits if w[0] > first]
        last = next(n for n, w in enumerate(part) if w[2] == 800)
        part = part[:last + 1]
        found.append((name, wall_us(game, part), sum(w[2] for w in part)))
    return found


def matched_sounds(game, sounds):
    """Each speaker change of the game with the sound event that rendered it (or None)."""
    changes = [e for e in game if e["ev"] == "speaker"]
    pairs = []
    for n, change in enumerate(changes):
        sound = sounds[n] if n < len(sounds) and sounds[n]["hz"] == change["hz"] else None
        pairs.append((change, sound))
    return pairs


def key_latencies(game, sounds):
    """For each arrow key from the system: µs from its arrival to the first frame presented
    that shows what it did, and to the sample where its beep starts; and for each beep whether
    its key came more than 2 s after the speaker last changed (the sound device resting)."""
    sound_of = {id(change): sound for change, sound in matched_sounds(game, sounds)}
    to_screen, to_sound, after_silence = [], [], []
    last_change_us = None
    for i, arrived in enumerate(game):
        if arrived["ev"] == "speaker":
            last_change_us = arrived["t"]
        if arrived["ev"] != "key_arrived" or arrived["scan"] not in ARROWS:
            continue
        taken = next(n for n in range(i + 1, len(game)) if game[n]["ev"] == "key_taken"
                     and game[n]["scan"] == arrived["scan"])
        revision = game[taken]["revision"]
        frame = next((e for e in game[taken:] if e["ev"] == "frame" and e["revision"] > revision),
                     None)
        beep = next((e for e in game[taken:] if e["ev"] == "speaker"), None)
        if frame is not None:
            to_screen.append(frame["t"] - arrived["t"])
        if beep is not None and sound_of.get(id(beep)) is not None:
            to_sound.append(sound_of[id(beep)]["t"] - arrived["t"])
            after_silence.append(last_change_us is None or
                                 arrived["t"] - last_change_us > REST_AFTER_US)
    return to_screen, to_sound, after_silence


def intro_frames(game):
    """The times of the frames presented while the intro's 500 pauses ran."""
    waits = delays(game)
    enter = next(i for i, e in enumerate(game) if e["ev"] == "key_taken" and e["code"] == 13)
    intro = [w for w in waits if w[0] > enter][len(ANSWER_MS):][:len(INTRO_MS)]
    if [w[2] for w in intro] != INTRO_MS:
        raise ValueError("the intro's pauses are not its own")
    begin, end = game[intro[0][0]]["from"], intro[-1][1]["t"]
    return [e["t"] for e in game if e["ev"] == "frame" and begin <= e["t"] <= end]


def first_line_against_first_beep(game, sounds):
    """µs from the first frame presented to the first beep's sound (its first sample's block
    handed to the device, plus the edge's delay), both on the run's clock."""
    first_frame = next(e["t"] for e in game if e["ev"] == "frame")
    return sounds[0]["t"] - first_frame


def expected_tones(game, sounds):
    """The tones the game played as lists of (hz, ms of pauses while it sounded). Steps of pitch
    with no silence between them make one tone, and so do steps whose silence was rendered too
    short to be heard as one: under half a fade, where the wave never falls to half its level."""
    rendered = iter(matched_sounds(game, sounds))
    steps = []
    for event in game:
        if event["ev"] == "speaker":
            _, sound = next(rendered)
            steps.append([event["hz"], 0, sound["frame"] if sound else None])
        elif event["ev"] == "delay_begin" and steps:
            steps[-1][1] += event["ms"]
    tones, tone = [], []
    for n, (hz, ms, frame) in enumerate(steps):
        if hz != 0:
            tone.append((hz, ms))
            continue
        after = steps[n + 1][2] if n + 1 < len(steps) else None
        if tone and (after is None or frame is None or after - frame >= HALF_FADE_FRAMES):
            tones.append(tone)
            tone = []
    if tone:
        tones.append(tone)
    return tones
