#!/usr/bin/env python3
"""Runs the bot headless on many seeds and checks that no world stalls.

Each seed plays HOURS game hours; a run passes when no stage (the one still in play at the end
included) takes longer than twice the longest stage of its first cycle of three worlds.

usage: tools/stage_sweep.py [--seeds N] [--hours H] [--jobs J] [--binary PATH]
"""

import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile
import time

STAGES_PER_CYCLE = 30


def run_seed(binary, seed, hours):
    with tempfile.TemporaryDirectory() as data:
        out = subprocess.run(
            [binary, "--headless", "--autoplay", "--seed", str(seed), "--seconds",
             str(int(hours * 3600)), "--data-dir", data, "--summary", "-"],
            capture_output=True, text=True)
    if out.returncode != 0:
        return seed, None, f"exit {out.returncode}: {out.stderr.strip()[-300:]}"
    lines = [line for line in out.stdout.splitlines() if line.startswith("{")]
    if not lines:
        return seed, None, "no summary"
    return seed, json.loads(lines[-1]), None


def judge(summary):
    stages = summary["stage_seconds"]
    in_play = summary["game_seconds"] - sum(stages)
    if len(stages) < STAGES_PER_CYCLE:
        return False, len(stages), None, max(stages + [in_play]), "first cycle never ended"
    bound = 2 * max(stages[:STAGES_PER_CYCLE])
    later = stages[STAGES_PER_CYCLE:] + [in_play]
    worst = max(later)
    return worst <= bound, len(stages), bound, worst, ""


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seeds", type=int, default=20)
    parser.add_argument("--hours", type=float, default=3)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--binary", default=os.path.join(here, "..", "build", "bin", "portal-horde"))
    args = parser.parse_args()

    started = time.monotonic()
    failed = 0
    print(f"{'seed':>4} {'stages':>6} {'bound s':>8} {'worst s':>8} {'peak':>5}  verdict")
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        runs = [pool.submit(run_seed, args.binary, s, args.hours) for s in range(1, args.seeds + 1)]
        for future in runs:
            seed, summary, error = future.result()
            if error:
                failed += 1
                print(f"{seed:>4} {'':>6} {'':>8} {'':>8} {'':>5}  FAIL {error}")
                continue
            ok, count, bound, worst, note = judge(summary)
            failed += not ok
            bound_text = f"{bound:8.1f}" if bound is not None else f"{'-':>8}"
            print(f"{seed:>4} {count:>6} {bound_text} {worst:8.1f} {summary['units_peak']:>5}  "
                  f"{'ok' if ok else 'FAIL'} {note}".rstrip())
    print(f"{args.seeds - failed}/{args.seeds} seeds pass, {args.hours:g} game hours each, "
          f"{time.monotonic() - started:.0f} s wall")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
