#!/usr/bin/env python3
"""A long autoplay run of the game built with the sanitizers: it must end cleanly with no
sanitizer report, and its resident memory, sampled at the end of every game hour, must stay
within a band of 10% (a growing heap shows as a rising line).

The allocators keep what was freed for reuse, so the resident size follows the most units
that were ever alive at once, and the army grows by design, up to the barracks' limit, over
the first game hours. The band therefore starts at the first hour in which the army reached
its high water: from then on nothing that memory should follow grows, and a rise is a leak.
"Reached" allows half the tolerance, the hour-to-hour spread of a steady army being a few
percent: a start any earlier lets the army's last growth spend the band that is there to
show a leak (an army at 91% of its high water adds about a tenth to resident memory on its
way there). A soak whose army still grew through its second half cannot tell the two apart
and fails as such.

usage: soak.py GAME_BINARY [--hours H] [--seed N] [--tolerance 0.10]
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

REPORTS = re.compile(r"ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:|"
                     r"WARNING: AddressSanitizer|SUMMARY: UndefinedBehaviorSanitizer")


def band_start(peaks, tolerance):
    """The index of the first hourly sample by which the army had reached its high water,
    within half the memory band's tolerance."""
    high = max(peaks)
    seen = 0
    for i, peak in enumerate(peaks):
        seen = max(seen, peak)
        if seen * (1 + tolerance / 2) >= high:
            return i
    return len(peaks) - 1


def check_band(rss, peaks, tolerance):
    """Failures of the hourly RSS samples against the band, and a line that describes it."""
    if len(rss) < 2:
        return [], None
    # Older summaries have no peaks: the band is then taken from the first hour.
    start = band_start(peaks, tolerance) if len(peaks) == len(rss) else 0
    base = rss[start]
    later = rss[start + 1:]
    failures = []
    if start + 1 > len(rss) // 2:
        failures.append("the army still grew in hour %d of %d: too short to tell growth "
                        "from a leak" % (start + 1, len(rss)))
    if not later:
        return failures, None
    low, high = min(later), max(later)
    line = ("after hour %d (army high water %s) RSS is %.1f..%.1f MB against %.1f MB "
            "(%+.1f%%..%+.1f%%)" % (start + 1, max(peaks) if peaks else "?", low, high, base,
                                    (low / base - 1) * 100, (high / base - 1) * 100))
    if high > base * (1 + tolerance) or low < base * (1 - tolerance):
        failures.append("RSS left the band of %.0f%% around hour %d" %
                        (tolerance * 100, start + 1))
    return failures, line


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--hours", type=float, default=24)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--tolerance", type=float, default=0.10)
    args = parser.parse_args()

    data_dir = tempfile.mkdtemp(prefix="ph-soak-")
    summary_file = os.path.join(data_dir, "summary.json")
    env = dict(os.environ)
    # The sanitizer's own memory must stay flat for the game's to show:
    # - a small quarantine: the default 256 MB fills over hours and would read as growth;
    # - short allocation stacks: the sanitizer keeps every distinct one, and deeper ones kept
    #   coming out new (likely where they reach system libraries built without frame pointers,
    #   which the fast unwinder reads as noise): its store grew by 150 MB in five game hours
    #   at the default 30 frames and stays near 11 MB at 4;
    # - freed pages kept, not returned every few seconds: the hourly sample is then the
    #   allocator's high water, not wherever its last return left it.
    env.setdefault("ASAN_OPTIONS", "detect_leaks=1:quarantine_size_mb=16:malloc_context_size=4:"
                   "allocator_release_to_os_interval_ms=-1")
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1")
    seconds = int(args.hours * 3600)
    start = time.monotonic()
    print("soak: %s game hours, seed %d, %s" % (args.hours, args.seed, args.binary), flush=True)
    game = subprocess.Popen(
        [args.binary, "--headless", "--autoplay", "--seed", str(args.seed), "--seconds",
         str(seconds), "--summary", summary_file, "--data-dir", os.path.join(data_dir, "data")],
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
    # Errors go to a file as they come, so a full pipe never stalls the game.
    errors_file = os.path.join(data_dir, "stderr.txt")
    with open(errors_file, "wb") as sink:
        pump = threading.Thread(target=shutil.copyfileobj, args=(game.stderr, sink))
        pump.start()
        for line in game.stdout:
            line = line.decode("utf-8", "replace").rstrip("\n")
            if line.startswith("RunStats: game hour"):
                print("  %s (%.0f s)" % (line[len("RunStats: "):], time.monotonic() - start),
                      flush=True)
        game.wait()
        pump.join()
    with open(errors_file, "rb") as f:
        errors = f.read().decode("utf-8", "replace")
    run = game
    wall = time.monotonic() - start
    reports = [line for line in errors.splitlines() if REPORTS.search(line)]
    failures = []
    if run.returncode != 0:
        failures.append("the game exited with %d" % run.returncode)
    if reports:
        failures.append("%d sanitizer report lines, the first: %s" % (len(reports), reports[0]))
    rss, peaks = [], []
    try:
        with open(summary_file) as f:
            summary = json.load(f)
        rss = summary.get("rss_mb_per_game_hour", [])
        peaks = summary.get("units_peak_per_game_hour", [])
        heap = summary.get("heap_mb_per_game_hour", [])
        for hour, mb in enumerate(rss):
            print("  hour %2d: RSS %6.1f MB, heap %s MB, units peak %s" %
                  (hour + 1, mb, "%.1f" % heap[hour] if hour < len(heap) else "?",
                   peaks[hour] if hour < len(peaks) else "?"))
        print("soak: %.0f s of wall time; world %s, stage %s, units alive %d, peak %s" %
              (wall, summary.get("world"), summary.get("stage"),
               summary.get("enemies_alive", 0) + summary.get("orcs_alive", 0),
               summary.get("units_peak")))
    except (OSError, ValueError) as e:
        failures.append("no summary: %s" % e)
    failures_band, band = check_band(rss, peaks, args.tolerance)
    if band:
        print("soak: " + band)
    failures += failures_band
    if len(rss) < 2 and seconds >= 2 * 3600:
        failures.append("fewer than two hourly RSS samples")
    if failures:
        print("SOAK FAILED (data in %s):" % data_dir)
        for f in failures:
            print("  " + f)
        return 1
    print("soak: passed, 0 sanitizer reports")
    shutil.rmtree(data_dir, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
