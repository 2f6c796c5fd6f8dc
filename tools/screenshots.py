#!/usr/bin/env python3
"""Takes the game's pictures: every state below, in every language, upright and wide.

Each picture is one headless run of the real game on a fresh data directory: the bot plays
for a while (or nobody does) and, for a window, --open opens it the way the player would.

usage: tools/screenshots.py [--binary PATH] [--out DIR] [--jobs J] [--only STATE,...]
                            [--languages EN,RU,TR] [--sizes 720x1280,1280x640] [--readme]
Writes DIR/<state>-<language>-<size>.png (default DIR: build/screenshots). With --readme it
writes only the README's selection, to docs/screenshots unless --out says otherwise.
"""

import argparse
import concurrent.futures
import os
import subprocess
import sys
import tempfile

# state: (what the picture shows, game options, preferences to start with: integers, or for
# "data" the save text); a state may also name runs to play first on the same data (BEFORE).
STATES = {
    "first": ("The first screen", ["--seconds", "0.5"], {}),
    "purchase": ("After buying orcs: walkers on their paths", ["--autoplay", "--seconds", "2.2"], {}),
    "portal": ("The open portal, orcs coming onto the field", ["--autoplay", "--seconds", "7"], {}),
    "fight": ("The fight, with the world and stage bar", ["--autoplay", "--seconds", "75"], {}),
    "upgrades": ("The upgrade panel", ["--autoplay", "--seconds", "1502", "--open", "upgrades:1500"], {}),
    "boss": ("The end of a world: what it paid and what the player keeps",
             ["--autoplay", "--seconds", "32", "--open", "boss:30"], {}),
    "cycle": ("The end of a cycle: the enemies grow stronger", ["--seconds", "3", "--open", "boss:2"],
              {"data": "money: 23456 | orc_warrior: 7 | orc_archer: 5 | orc_brute: 2 | damage: 4 | "
                       "hp: 3 | stage: 2 | currentStageIndex: 9 | cycle: 1 | \n\n\n"}),
    "nogold": ("A tap the gold cannot pay for", ["--seconds", "2", "--open", "nogold:1.5"],
               {"data": "money: 150 | orc_warrior: 3 | orc_archer: 1 | \n\n\n"}),
    "offline": ("Back after two hours: the offline earnings",
                ["--seconds", "1", "--away", "120"], {}),
    "settings": ("The settings, music off", ["--seconds", "2", "--open", "settings:1"], {"music": 0}),
    "leaderboard": ("The leaderboard", ["--seconds", "2", "--open", "leaderboard:1"], {}),
}
BEFORE = {"offline": [["--autoplay", "--seconds", "600"]]}
LANGUAGES = ["EN", "RU", "TR"]
SIZES = ["720x1280", "1280x640"]
# The README's table: each state in English upright and wide, and in one more language,
# Russian upright and Turkish wide by turns; what follows the first world in every language.
EVERY_LANGUAGE = ["boss", "cycle", "leaderboard", "nogold"]
README = sorted(set([(s, "EN", z) for s in STATES for z in SIZES] + [
    (s, "RU", SIZES[0]) if i % 2 == 0 else (s, "TR", SIZES[1]) for i, s in enumerate(STATES)] +
    [(s, l, z) for s in EVERY_LANGUAGE for l in LANGUAGES for z in SIZES]))


def escaped(text):
    """A text as the preferences file keeps it."""
    return text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")


def write_prefs(directory, values):
    """A preferences file of the game's own format holding these integers and texts."""
    lines = ["portal-horde-prefs 1"] + [
        f"s\t{k}\t{escaped(v)}" if isinstance(v, str) else f"i\t{k}\t{v}"
        for k, v in values.items()]
    lines.append(f"end\t{len(values)}")
    with open(os.path.join(directory, "prefs.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def take(binary, out, state, language, size):
    _, options, prefs = STATES[state]
    target = os.path.join(out, f"{state}-{language}-{size}.png")
    with tempfile.TemporaryDirectory() as data:
        if prefs:
            write_prefs(data, prefs)
        for before in BEFORE.get(state, []):
            first = subprocess.run([binary, "--headless", "--seed", "1", "--data-dir", data] +
                                   before, capture_output=True, text=True)
            if first.returncode != 0:
                return target, f"first run: exit {first.returncode}: {first.stderr[-300:]}"
        run = subprocess.run(
            [binary, "--headless", "--seed", "1", "--language", language, "--size", size,
             "--data-dir", data, "--screenshot", target] + options,
            capture_output=True, text=True)
    if run.returncode != 0 or not os.path.exists(target):
        return target, f"exit {run.returncode}: {run.stderr.strip()[-300:]}"
    return target, None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default="build/bin/portal-horde")
    parser.add_argument("--out")
    parser.add_argument("--readme", action="store_true")
    parser.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) // 2))
    parser.add_argument("--only", default=",".join(STATES))
    parser.add_argument("--languages", default=",".join(LANGUAGES))
    parser.add_argument("--sizes", default=",".join(SIZES))
    args = parser.parse_args()
    states = [s for s in args.only.split(",") if s]
    unknown = [s for s in states if s not in STATES]
    if unknown:
        sys.exit(f"unknown state(s) {', '.join(unknown)}; known: {', '.join(STATES)}")
    if not args.out:
        args.out = "docs/screenshots" if args.readme else "build/screenshots"
    os.makedirs(args.out, exist_ok=True)
    jobs = [(s, l, z) for s in states for l in args.languages.split(",")
            for z in args.sizes.split(",")]
    if args.readme:
        jobs = [j for j in README if j[0] in states]
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for target, error in pool.map(lambda j: take(args.binary, args.out, *j), jobs):
            if error:
                failed += 1
                print(f"FAILED {target}: {error}", file=sys.stderr)
            else:
                print(target)
    if failed:
        sys.exit(f"{failed} of {len(jobs)} pictures failed")


if __name__ == "__main__":
    main()
