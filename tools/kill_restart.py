#!/usr/bin/env python3
"""Kills the real game with SIGKILL at random moments and boots it again on the same data
directory, checking after every kill that what was committed still holds:

- the stored save text loads (four lines of "key: value | " entries, typed values) and no
  boot has thrown a save or the preferences file aside;
- the game's place (cycle, world, stage) never goes back: between two kills it may move on by
  any number of stages, worlds and cycles, a fast life clearing more than one world;
- the bought levels never go back, and money drops only when something was bought;
- the preferences file's previous generation, when there is one, holds a save that loads too,
  and no boot logged a save or preferences file that did not read whole;
- now and then a second copy started on the same data directory while one plays says that the
  game is already running and exits with 3, and the playing one goes on.

usage: kill_restart.py GAME_BINARY KILLS [--seed N] [--max-delay SECONDS] [--keep]
"""
import argparse
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

WORLDS = 3
# Saved levels that only grow (orc counts are emptied when a world ends).
UPGRADE_KEYS = ("spawnRate", "damage", "hp", "speed", "lootAdded")
ORC_KEYS = ("orc_warrior", "orc_archer", "orc_brute")
DATE = re.compile(r"^\s*\d{1,2}/\d{1,2}/\d{4} \d{1,2}:\d{1,2}:\d{1,2}\s*$")


class Broken(Exception):
    pass


def parse_save(text):
    """The save text's four maps, or Broken saying why it would not load."""
    if text == "":
        return None
    lines = text.split("\n")
    if len(lines) < 4:
        raise Broken("save text has %d lines" % len(lines))
    maps = []
    for index, line in enumerate(lines[:4]):
        values = {}
        for entry in line.split(" | "):
            if entry == "":
                break
            pair = entry.split(": ")
            if len(pair) < 2:
                raise Broken("entry %r has no key-value separator" % entry)
            key, value = pair[0], pair[1]
            if key in values:
                raise Broken("key %r repeats" % key)
            try:
                if index == 0:
                    value = int(value.strip())
                    if not -2**31 <= value < 2**31:
                        raise ValueError
                elif index == 1:
                    value = float(value)
                elif index == 3:
                    if value.strip().lower() not in ("true", "false"):
                        raise ValueError
                    value = value.strip().lower() == "true"
            except ValueError:
                raise Broken("value %r of %r does not convert" % (value, key))
            values[key] = value
        maps.append(values)
    return maps


def read_save(binary, data_dir):
    out = subprocess.run([binary, "--print-save", "--data-dir", data_dir],
                         capture_output=True, timeout=30)
    if out.returncode != 0:
        raise Broken("--print-save exited %d: %s" % (out.returncode, out.stderr.decode()[-300:]))
    text = out.stdout.decode("utf-8", "replace")
    if text.endswith("\n"):
        text = text[:-1]
    return parse_save(text)


def unescape(field):
    """A key or text of the preferences file, as the game's reader takes it."""
    out, i = bytearray(), 0
    simple = {ord("\\"): b"\\", ord("t"): b"\t", ord("n"): b"\n", ord("r"): b"\r"}
    while i < len(field):
        c = field[i]
        if c != ord("\\"):
            out.append(c)
            i += 1
        elif field[i + 1] == ord("x"):
            out.append(int(field[i + 2:i + 4], 16))
            i += 4
        else:
            out += simple[field[i + 1]]
            i += 2
    return out.decode("utf-8", "replace")


def previous_save(data_dir):
    """The save text of the preferences file's previous generation; None when there is none."""
    path = os.path.join(data_dir, "prefs.txt.previous")
    if not os.path.exists(path):
        return None
    with open(path, "rb") as f:
        lines = f.read().split(b"\n")
    if lines[0] != b"portal-horde-prefs 1" or not lines[-2].startswith(b"end\t"):
        raise Broken("the previous generation is no whole preferences file")
    for line in lines[1:-2]:
        kind, key, value = line.split(b"\t", 2)
        if kind == b"s" and unescape(key) == "data":
            return unescape(value)
    return ""


LOGGED_FAULTS = ("does not load whole", "is unreadable", "is left out")


def logged_faults(errors_file):
    with open(errors_file, "rb") as f:
        text = f.read().decode("utf-8", "replace")
    return [line for line in text.split("\n") if any(fault in line for fault in LOGGED_FAULTS)]


def second_copy_refused(binary, data_dir, playing):
    """Starts a second copy on the directory: it must refuse, and leave the first one alone."""
    out = subprocess.run([binary, "--headless", "--seconds", "5", "--data-dir", data_dir],
                         capture_output=True, timeout=60)
    if out.returncode != 3 or b"already running" not in out.stderr:
        raise Broken("a second copy on the same data directory exited %d: %s" %
                     (out.returncode, out.stderr.decode()[-300:]))
    if playing.poll() is not None:
        raise Broken("the playing copy ended when a second one started")


def thrown_aside(data_dir):
    """Files or keys a boot sets aside when it cannot read them."""
    found = [n for n in os.listdir(data_dir) if ".corrupt-" in n]
    prefs = os.path.join(data_dir, "prefs.txt")
    if os.path.exists(prefs):
        with open(prefs, "rb") as f:
            for line in f.read().decode("utf-8", "replace").split("\n"):
                fields = line.split("\t")
                if len(fields) >= 2 and fields[1].startswith("data_rejected"):
                    found.append("key " + fields[1])
    return found


def place(ints):
    """Where a save stands in the game, in the order play reaches it."""
    return (ints.get("cycle", 0), ints["stage"], ints["currentStageIndex"])


def place_text(ints):
    cycle, world, stage = place(ints)
    return "cycle %d world %d stage %d" % (cycle + 1, world + 1, stage + 1)


class Progress:
    def __init__(self):
        self.save = None
        self.changes = 0

    def check(self, save):
        ints = save[0]
        for key in ("money", "stage", "currentStageIndex") + UPGRADE_KEYS:
            if key not in ints:
                raise Broken("the save has no %r" % key)
        if "lt" not in save[2] or not DATE.match(save[2]["lt"]):
            raise Broken("the saved time %r is no date" % save[2].get("lt"))
        before, self.save = self.save, save
        if before is None:
            return
        if before[0] != save[0]:
            self.changes += 1
        old, new = before[0], ints
        world_moved = (new.get("cycle", 0), new["stage"]) != (old.get("cycle", 0), old["stage"])
        if place(new) < place(old):
            raise Broken("the game went back from %s to %s" % (place_text(old), place_text(new)))
        if not 0 <= new["stage"] < WORLDS:
            raise Broken("world %d is none of the %d" % (new["stage"], WORLDS))
        for key in UPGRADE_KEYS:
            if new[key] < old[key]:
                raise Broken("level %s went back from %d to %d" % (key, old[key], new[key]))
        if new["money"] < old["money"]:
            bought = any(new[k] > old[k] for k in UPGRADE_KEYS) or any(
                new.get(k, 0) > old.get(k, 0) for k in ORC_KEYS)
            if not bought and not world_moved:
                raise Broken("money dropped from %d to %d with nothing bought" %
                             (old["money"], new["money"]))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("kills", type=int)
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--max-delay", type=float, default=2.0)
    parser.add_argument("--keep", action="store_true", help="keep the data directory")
    args = parser.parse_args()

    seed = args.seed if args.seed is not None else random.randrange(1 << 30)
    rng = random.Random(seed)
    data_dir = tempfile.mkdtemp(prefix="ph-kill-")
    progress = Progress()
    start = time.monotonic()
    boots_with_save = 0
    second_copies = 0
    errors_file = os.path.join(tempfile.mkdtemp(prefix="ph-kill-log-"), "stderr.txt")
    game = None
    kill = 0
    try:
        for kill in range(1, args.kills + 1):
            with open(errors_file, "wb") as errors:
                game = subprocess.Popen(
                    [args.binary, "--headless", "--autoplay", "--seed",
                     str(rng.randrange(1 << 30)), "--seconds", "1000000", "--data-dir", data_dir],
                    stdout=subprocess.DEVNULL, stderr=errors)
            if kill == 1:
                # The first life lasts until its first commit, so there is a save to hold to.
                prefs = os.path.join(data_dir, "prefs.txt")
                deadline = time.monotonic() + 30
                while not os.path.exists(prefs) and time.monotonic() < deadline:
                    time.sleep(0.02)
            # Mostly while it plays (the autosave commits every second of real time), sometimes
            # during the boot.
            delay = rng.random() * args.max_delay if rng.random() < 0.8 else rng.random() * 0.05
            time.sleep(delay)
            if game.poll() is not None:
                raise Broken("the game exited by itself with %d" % game.returncode)
            if kill % 25 == 2:
                second_copy_refused(args.binary, data_dir, game)
                second_copies += 1
            game.send_signal(signal.SIGKILL)
            game.wait()
            aside = thrown_aside(data_dir)
            if aside:
                raise Broken("a boot threw data aside: %s" % ", ".join(aside))
            faults = logged_faults(errors_file)
            if faults:
                raise Broken("a boot read a damaged save: %s" % faults[0])
            save = read_save(args.binary, data_dir)
            if save is not None:
                progress.check(save)
                boots_with_save += 1
            previous = previous_save(data_dir)
            if previous:
                parse_save(previous)
            if kill % 50 == 0 or kill == args.kills:
                ints = progress.save[0] if progress.save else {}
                print("kill %d/%d after %.0f s: world %s, stage %s, money %s" %
                      (kill, args.kills, time.monotonic() - start, ints.get("stage"),
                       ints.get("currentStageIndex"), ints.get("money")), flush=True)
    except Broken as e:
        print("KILL TEST FAILED at kill %d (seed %d, data in %s): %s" % (kill, seed, data_dir, e))
        return 1
    finally:
        if game is not None and game.poll() is None:
            game.kill()
    elapsed = time.monotonic() - start
    if args.kills >= 10 and boots_with_save == 0:
        print("KILL TEST FAILED (seed %d): no boot ever committed a save to check" % seed)
        return 1
    print("kill test: %d kills in %.1f s, %d saves read, %d of them changed, all valid; "
          "%d second copies refused (seed %d)" %
          (args.kills, elapsed, boots_with_save, progress.changes, second_copies, seed))
    if not args.keep:
        shutil.rmtree(data_dir, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
