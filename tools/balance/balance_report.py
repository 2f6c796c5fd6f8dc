#!/usr/bin/env python3
"""Balance report of Portal Horde: the bot plays one headless game per seed, all at once, and
the stages they clear become a CSV and plots under build/balance/.

    python3 tools/balance/balance_report.py [--seeds N] [--hours H] [--jobs J]

Each run is `portal-horde --headless --autoplay --seed S --seconds H*3600 --stages FILE` on a
data directory of its own. Written:
    stages.csv          every stage cleared: seed, cycle, world, stage, game seconds, ...
    stage_times.png     stage times per world, one line per cycle (mean of the seeds, min-max band)
    money.png           money at every stage cleared, over game time, one line per seed
    purchases.png       orcs and upgrades bought over game time, one line per seed
    report.txt          the times per world and cycle, and the stages outside the first
                        cycle's range
"""

import argparse
import csv
import os
import re
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
PROGRESS = re.compile(r"Autoplay: (\d+) min")


class Run:
    def __init__(self, seed, hours, binary, workdir):
        self.seed = seed
        self.hours = hours
        self.dir = Path(workdir) / f"seed{seed}"
        self.dir.mkdir(parents=True, exist_ok=True)
        self.stages = self.dir / "stages.csv"
        self.summary = self.dir / "summary.json"
        self.minutes = 0.0
        self.done = False
        self.code = None
        self.args = [str(binary), "--headless", "--autoplay", "--seed", str(seed),
                     "--seconds", str(int(hours * 3600)), "--data-dir", str(self.dir / "data"),
                     "--stages", str(self.stages), "--summary", str(self.summary)]

    def start(self):
        self.process = subprocess.Popen(self.args, stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT, text=True, errors="replace")
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        with open(self.dir / "log.txt", "w") as log:
            for line in self.process.stdout:
                log.write(line)
                m = PROGRESS.search(line)
                if m:
                    self.minutes = float(m.group(1))
        self.code = self.process.wait()
        self.minutes = self.hours * 60 if self.code == 0 else self.minutes
        self.done = True

    def game_hours(self):
        return min(self.minutes / 60.0, self.hours)


def duration(seconds):
    seconds = int(max(0, seconds))
    if seconds < 60:
        return f"{seconds} s"
    return f"{seconds // 60} min {seconds % 60:02d} s"


def play(seeds, hours, jobs, binary, workdir):
    runs = [Run(s, hours, binary, workdir) for s in seeds]
    waiting, active = list(runs), []
    total = hours * len(runs)
    start = time.monotonic()
    tty = sys.stdout.isatty()
    last_print = 0.0
    while waiting or active:
        while waiting and len(active) < jobs:
            run = waiting.pop(0)
            run.start()
            active.append(run)
        active = [r for r in active if not r.done]
        done = sum(r.done for r in runs)
        simulated = sum(r.game_hours() for r in runs)
        elapsed = time.monotonic() - start
        left = elapsed * (total - simulated) / simulated if simulated > 0 else float("nan")
        line = (f"balance: {done}/{len(runs)} runs done, {simulated:.1f} of {total:g} game hours"
                f" simulated, {'about ' + duration(left) if left == left else 'estimating'} left")
        now = time.monotonic()
        if tty:
            print("\r" + line.ljust(78), end="", flush=True)
        elif now - last_print >= 10 or not (waiting or active):
            print(line, flush=True)
            last_print = now
        time.sleep(0.5)
    if tty:
        print()
    print(f"balance: {len(runs)} runs in {duration(time.monotonic() - start)}")
    failed = [r for r in runs if r.code != 0]
    for r in failed:
        print(f"balance: seed {r.seed} exited with {r.code}; its log: {r.dir / 'log.txt'}",
              file=sys.stderr)
    return runs, failed


def collect(runs, out):
    rows = []
    for r in runs:
        if not r.stages.exists():
            continue
        with open(r.stages, newline="") as f:
            for row in csv.DictReader(f):
                rows.append({"seed": r.seed, **{k: float(v) for k, v in row.items()}})
    fields = ["seed", "cycle", "world", "stage", "game_seconds", "stage_seconds", "money",
              "orcs_bought", "upgrades_bought"]
    with open(out / "stages.csv", "w", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(fields)
        for row in rows:
            w.writerow([int(row[k]) if k not in ("game_seconds", "stage_seconds") else
                        f"{row[k]:.2f}" for k in fields])
    return rows


def report(rows, out):
    lines = []
    first = [r["stage_seconds"] for r in rows if r["cycle"] == 0]
    if not first:
        lines.append("No stage of the first cycle was cleared.")
    else:
        lo, hi = min(first), max(first)
        lines.append(f"First cycle: stage times {lo:.1f} to {hi:.1f} game seconds.")
        cycles = sorted({int(r["cycle"]) for r in rows})
        for c in cycles:
            for w in range(3):
                times = [r["stage_seconds"] for r in rows if r["cycle"] == c and r["world"] == w]
                if times:
                    lines.append(f"cycle {c + 1} world {w + 1}: {len(times):3d} stages, "
                                 f"mean {sum(times) / len(times):6.1f} s, "
                                 f"min {min(times):6.1f} s, max {max(times):6.1f} s")
        outside = [r for r in rows if r["cycle"] > 0 and not lo <= r["stage_seconds"] <= hi]
        lines.append(f"Stages after the first cycle outside its range: {len(outside)} of "
                     f"{sum(r['cycle'] > 0 for r in rows)}")
        for r in outside[:40]:
            lines.append(f"  seed {int(r['seed'])} cycle {int(r['cycle']) + 1} world {int(r['world']) + 1}"
                         f" stage {int(r['stage']) + 1}: {r['stage_seconds']:.1f} s")
        by_cycle = {}
        for r in outside:
            by_cycle[int(r["cycle"])] = by_cycle.get(int(r["cycle"]), 0) + 1
        lines.append("Outside by cycle: " + ", ".join(
            f"cycle {c + 1} {by_cycle.get(c, 0)} of {sum(int(r['cycle']) == c for r in rows)}"
            for c in cycles if c > 0))
        lines.append("Stage times of the first three cycles (s; worlds 1 | 2 | 3, stages 1-10;"
                     " * outside the first cycle's range):")
        for seed in sorted({int(r["seed"]) for r in rows}):
            for c in range(3):
                cells = {(int(r["world"]), int(r["stage"])): r["stage_seconds"] for r in rows
                         if int(r["seed"]) == seed and int(r["cycle"]) == c}
                if not cells:
                    continue
                worlds = []
                for w in range(3):
                    worlds.append(" ".join(
                        f"{cells[(w, st)]:.0f}{'*' if not lo <= cells[(w, st)] <= hi else ''}"
                        if (w, st) in cells else "-" for st in range(10)))
                lines.append(f"  seed {seed} cycle {c + 1}: " + " | ".join(worlds))
    text = "\n".join(lines) + "\n"
    (out / "report.txt").write_text(text)
    print(text, end="")


def plot(rows, out):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    seeds = sorted({r["seed"] for r in rows})
    cycles = sorted({int(r["cycle"]) for r in rows})
    colours = plt.cm.viridis([i / max(1, len(cycles) - 1) for i in range(len(cycles))])

    fig, axes = plt.subplots(1, 3, figsize=(15, 4.8), sharey=True)
    for w, ax in enumerate(axes):
        for c, colour in zip(cycles, colours):
            xs, mean, lo, hi = [], [], [], []
            for s in range(10):
                t = [r["stage_seconds"] for r in rows
                     if r["world"] == w and r["cycle"] == c and r["stage"] == s]
                if t:
                    xs.append(s + 1)
                    mean.append(sum(t) / len(t))
                    lo.append(min(t))
                    hi.append(max(t))
            if xs:
                ax.plot(xs, mean, marker="o", color=colour, label=f"cycle {c + 1}")
                ax.fill_between(xs, lo, hi, color=colour, alpha=0.15)
        ax.set_title(f"World {w + 1}")
        ax.set_xlabel("stage")
        ax.set_xticks(range(1, 11))
        ax.grid(alpha=0.3)
    axes[0].set_ylabel("game seconds to clear (mean of seeds, min-max band)")
    # One legend for every cycle drawn, in any world.
    labelled = {}
    for ax in axes:
        for handle, label in zip(*ax.get_legend_handles_labels()):
            labelled.setdefault(label, handle)
    order = sorted(labelled, key=lambda label: int(label.split()[-1]))
    axes[-1].legend([labelled[k] for k in order], order, fontsize=8)
    fig.suptitle(f"Stage times, {len(seeds)} seeds")
    fig.tight_layout()
    fig.savefig(out / "stage_times.png", dpi=90)
    plt.close(fig)

    fig, ax = plt.subplots(figsize=(10, 4.8))
    for seed in seeds:
        mine = [r for r in rows if r["seed"] == seed]
        ax.plot([r["game_seconds"] / 3600 for r in mine], [r["money"] for r in mine],
                label=f"seed {seed}", linewidth=1)
    ax.set_xlabel("game hours")
    ax.set_ylabel("money when a stage is cleared")
    ax.set_title("Money over time")
    ax.grid(alpha=0.3)
    ax.legend(fontsize=8, ncol=2)
    fig.tight_layout()
    fig.savefig(out / "money.png", dpi=90)
    plt.close(fig)

    fig, axes = plt.subplots(1, 2, figsize=(14, 4.8))
    for seed in seeds:
        mine = [r for r in rows if r["seed"] == seed]
        hours = [r["game_seconds"] / 3600 for r in mine]
        axes[0].plot(hours, [r["orcs_bought"] for r in mine], label=f"seed {seed}", linewidth=1)
        axes[1].plot(hours, [r["upgrades_bought"] for r in mine], label=f"seed {seed}",
                     linewidth=1)
    axes[0].set_title("Orcs bought")
    axes[1].set_title("Upgrades bought")
    for ax in axes:
        ax.set_xlabel("game hours")
        ax.grid(alpha=0.3)
    axes[1].legend(fontsize=8, ncol=2)
    fig.tight_layout()
    fig.savefig(out / "purchases.png", dpi=90)
    plt.close(fig)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seeds", type=int, default=8, help="runs, seeded 1..N (default 8)")
    parser.add_argument("--hours", type=float, default=3, help="game hours per run (default 3)")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1,
                        help="runs at once (default: all cores)")
    parser.add_argument("--out", type=Path, default=ROOT / "build" / "balance")
    parser.add_argument("--binary", type=Path, default=ROOT / "build" / "bin" / "portal-horde")
    parser.add_argument("--plot-only", action="store_true",
                        help="no runs: the report and plots of the stages.csv already in --out")
    args = parser.parse_args()
    if args.plot_only:
        with open(args.out / "stages.csv", newline="") as f:
            rows = [{k: float(v) for k, v in row.items()} for row in csv.DictReader(f)]
        report(rows, args.out)
        plot(rows, args.out)
        return 0
    if args.seeds < 1 or args.hours <= 0 or args.jobs < 1:
        parser.error("--seeds and --jobs must be at least 1 and --hours above 0")
    if not args.binary.exists():
        parser.error(f"no game binary at {args.binary}")
    args.out.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="balance-") as work:
        runs, failed = play(range(1, args.seeds + 1), args.hours, args.jobs, args.binary, work)
        rows = collect(runs, args.out)
        for r in failed:  # keep the logs of the runs that failed
            (args.out / f"seed{r.seed}.log").write_text((r.dir / "log.txt").read_text())
    report(rows, args.out)
    plot(rows, args.out)
    print(f"balance: wrote {args.out}/stages.csv, stage_times.png, money.png, purchases.png,"
          " report.txt")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
