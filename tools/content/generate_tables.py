#!/usr/bin/env python3
"""Generator of Portal Horde's content tables.

Writes the spreadsheet sheets "Parameters", "Enemies", "Levels", "Upgrades" and "Economy" as CSV
text into assets/tables/ (the translations and sheets.csv are edited by hand, but for the few
texts of the battlefield kept in FIELD_TEXTS). Every balance
number lives in the constants at the top of this file, so a tuning pass changes a number
here and runs the script again:

    python3 tools/content/generate_tables.py            # write the four tables
    python3 tools/content/generate_tables.py --report   # also print the economy summary

Grid conventions of the "Levels" sheet: a stage is a grid of rows y = 1..13 (y grows
upwards) and columns x = 0..9 (x grows to the right). Orcs arrive from the left, enemies
face left, so column 0 is the front line and column 9 the rear.
"""

import csv
import io
import math
import sys
from pathlib import Path

TABLES = Path(__file__).resolve().parents[2] / "assets" / "tables"

LEVELS = 16  # levels 0..15 of every parameter: 15 purchases (max 15 orcs per barrack)
LAST_PRICE = 999999999  # price cell of the last level: there is no next level to buy

# --- Units -------------------------------------------------------------------------------
# key: (hp, dmg, loot, radius). Orcs pay no loot. Every unit walks at 0.7 + "speed" and
# swings once a second; bosses swing every 2 s at reach 0.7 with a push, whatever "radius".
# Enemy melee reach is 0.5: an idle enemy only wakes when an orc comes within twice its
# reach, so 2 x 0.5 = 1.0 lets the archers (reach 0.95) wake what they shoot at.
ORCS = {
    "orc_warrior": (40, 8, 0, 0.4),
    "orc_archer": (26, 7, 0, 0.95),
    "orc_brute": (120, 15, 0, 0.45),
}
ENEMIES = {
    # World 1: the goblin forest
    "goblin": (22, 3, 17, 0.5),
    "goblin_archer": (16, 3, 19, 1.1),
    "wolf": (34, 5, 24, 0.5),
    "forest_troll": (140, 10, 70, 0.5),
    "boss_goblin_king": (2500, 30, 1000, 0.7),
    # World 2: the undead crypts
    "skeleton": (55, 8, 32, 0.5),
    "skeleton_archer": (38, 8, 36, 1.1),
    "zombie": (95, 10, 42, 0.5),
    "bone_knight": (240, 16, 100, 0.5),
    "boss_lich": (7000, 55, 2500, 0.7),
    # World 3: the demon wastes
    "imp": (110, 14, 62, 0.5),
    "fire_caster": (80, 16, 72, 1.2),
    "hellhound": (180, 20, 88, 0.5),
    "demon_brute": (500, 32, 220, 0.5),
    "boss_demon_lord": (16000, 95, 6000, 0.7),
}

# Tuning measured with the autoplay bot (seeds 1 to 3): the enemies above are scaled so a
# world takes about ten minutes of play, the bosses less, so no stage holds an army for more
# than a few minutes.
ENEMY_HP_SCALE = 2.6
ENEMY_DMG_SCALE = 1.2
BOSS_HP_SCALE = 0.8
# The upgrades a player keeps from world to world make every later world easier than its own
# numbers say; these keep each world harder than the one before.
WORLD_HP_SCALE = {
    "skeleton": 1.3, "skeleton_archer": 1.3, "zombie": 1.3, "bone_knight": 1.3, "boss_lich": 1.0,
    "imp": 1.6, "fire_caster": 1.6, "hellhound": 1.6, "demon_brute": 1.6, "boss_demon_lord": 1.0,
}
ENEMIES = {
    k: (round(h * WORLD_HP_SCALE.get(k, 1) * (BOSS_HP_SCALE if k.startswith("boss_") else ENEMY_HP_SCALE)),
        round(d * (1 if k.startswith("boss_") else ENEMY_DMG_SCALE), 1), l, r)
    for k, (h, d, l, r) in ENEMIES.items()
}


def nice(v):
    """Rounds a price to a number a player reads at a glance."""
    if v < 100:
        return int(round(v / 5) * 5)
    if v < 1000:
        return int(round(v / 10) * 10)
    if v < 10000:
        return int(round(v / 50) * 50)
    return int(round(v / 100) * 100)


def geometric(first, ratio, n=LEVELS):
    return [nice(first * ratio ** i) for i in range(n)]


# --- Parameters --------------------------------------------------------------------------
# Barracks: the value at level L is the price of orc L + 1; the price column repeats it.
BARRACKS = {
    "orc_warrior": geometric(80, 1.22),
    "orc_archer": geometric(120, 1.22),
    "orc_brute": geometric(280, 1.24),
}
# Upgrades: (values by level, prices by level). damage, hp, speed and lootAdded hold the
# total bonus at each level; spawnRate holds the seconds one upgrade to that level takes
# off the 20 s wave interval.
UPGRADES = {
    "spawnRate": ([0, 1.5, 1.4, 1.3, 1.2, 1.1, 1.0, 1.0, 0.9, 0.9, 0.8, 0.8, 0.7, 0.7, 0.6, 0.6],
                  geometric(250, 1.42)),
    "damage": ([0, 2, 4, 6, 9, 12, 15, 19, 23, 28, 33, 39, 45, 52, 60, 70],
               geometric(120, 1.38)),
    "hp": ([0, 10, 20, 32, 45, 60, 78, 98, 120, 145, 175, 210, 250, 295, 345, 400],
           geometric(120, 1.38)),
    "speed": ([0, 0.08, 0.16, 0.24, 0.32, 0.4, 0.48, 0.56, 0.64, 0.72, 0.8, 0.88, 0.96, 1.04,
               1.12, 1.2],
              geometric(150, 1.4)),
    "lootAdded": ([0, 1, 2, 3, 4, 5, 6, 8, 10, 12, 14, 16, 19, 22, 25, 30],
                  geometric(200, 1.4)),
}
# Panel rows: (shown name as a translation key, parameter key), in panel order.
UPGRADE_ROWS = [
    ("upgrade_damage", "damage"),
    ("upgrade_hp", "hp"),
    ("upgrade_speed", "speed"),
    ("upgrade_spawn_rate", "spawnRate"),
    ("upgrade_loot", "lootAdded"),
]


# --- Economy -----------------------------------------------------------------------------
# Offline earnings: a second away earns this share of the recent income per second, up to
# the cap; the recent income is averaged over the window (game seconds).
OFFLINE_INCOME_SHARE = 0.5
OFFLINE_CAP_HOURS = 3
OFFLINE_MIN_SECONDS = 60
INCOME_WINDOW_SECONDS = 300
# Every cycle of the three worlds done makes the enemies tougher and their loot larger; entry c
# applies after c cycles, the last one holds after it. The bot has every upgrade by its seventh
# cycle or so and fills its barracks at once from then on: the hit points level off there, and
# the attack keeps rising so that orcs go on dying (with an attack of 13 and 86 times the hit
# points a horde of a thousand stood on the field, the weak stages fell in seconds to it and the
# strong ones took minutes). The second to fourth cycles ran slower than the first on average,
# and their slowest stages passed twice the first cycle's longest on some seeds. With the bot
# hiring its army before its upgrades, cycles six to ten at up to 44 times the hit points ran
# half as slow again as the first (means of 127 to 173 s against 95).
CYCLE_ENEMY_HP = [1, 4, 9, 17.5, 26, 30, 31, 32, 32, 32, 32]
CYCLE_ENEMY_DMG = [1, 3, 5, 7, 10, 14, 18, 21, 23, 24, 25]
CYCLE_LOOT = [1, 2, 3, 4, 5, 5.5, 6, 6.3, 6.6, 6.8, 7]
# From the second cycle on, the cycle's factors times these, by world: the upgrades kept make
# the first world of a cycle much easier than its own enemies say, the third harder.
WORLD_ENEMY_HP = [3.5, 1.1, 0.6]
WORLD_ENEMY_DMG = [2, 1, 0.8]
WORLD_LOOT = [1, 1, 1]
# A boss takes this share of the hit points a factor adds: one boss against the whole horde.
BOSS_HP_SHARE = 0.4
# What a cleared world pays, by completed cycles (the last holds after): about one upgrade
# level of that cycle (cycle 5's cost 5.7K to 10.9K), some 3 to 8% of a cycle's loot.
WORLD_REWARD = [500, 1000, 2000, 3500, 5000, 6500, 8000, 9500, 11000, 12500, 14000]
# From the second cycle on, each stage's hit points and attack factors are the world's raised to
# the stage's weight, by world and stage: a stage of a few goblins falls in seconds to a horde
# with every upgrade, a boss still takes minutes, and one factor for both cannot hold either in
# the first cycle's range. Stage times answer steeply (a weight 0.1 off moves a stage's time two
# to five times), so these stay near 1: at 1.55 the light stages held the bot for 20 minutes.
# Measured with the bot (8 seeds, 8 game hours, cycles 2-10): 4 of 1935 stages outside the
# first cycle's range (15.8-281.2 s), none in cycles 2 and 3. With world 2 stage 9 at 0.97, 5 of
# 1928, four of them that stage. With units kept on the field's ground and the world reward
# growing by cycle the bot plays 17 cycles in 8 hours; world 1 stage 2 at 1.2 fell under the
# first cycle's fastest (15.8 s) six times in cycles 8-13, and world 2 stage 8 at 1 passed its
# longest once: at 1.27 and 0.98, 2 of 3562 stages outside (14.1 and 15.1 s).
STAGE_WEIGHTS = [
    [1, 1.27, 1.06, 1.2, 1.03, 1.1, 1.03, 0.97, 1.02, 0.8],
    [1, 1.22, 1, 1, 1, 1, 1, 0.98, 0.88, 0.86],
    [1, 1.15, 1, 0.95, 0.96, 0.82, 0.95, 0.82, 0.785, 0.81],
]


def economy_rows():
    rows = [["key", "values"]]
    rows += [["offline_income_share", number(OFFLINE_INCOME_SHARE)],
             ["offline_cap_hours", number(OFFLINE_CAP_HOURS)],
             ["offline_min_seconds", number(OFFLINE_MIN_SECONDS)],
             ["income_window_seconds", number(INCOME_WINDOW_SECONDS)],
             ["boss_hp_share", number(BOSS_HP_SHARE)]]
    for key, values in (("cycle_enemy_hp", CYCLE_ENEMY_HP), ("cycle_enemy_dmg", CYCLE_ENEMY_DMG),
                        ("cycle_loot", CYCLE_LOOT), ("world_enemy_hp", WORLD_ENEMY_HP),
                        ("world_enemy_dmg", WORLD_ENEMY_DMG), ("world_loot", WORLD_LOOT),
                        ("world_reward", WORLD_REWARD)):
        rows.append([key] + [number(v) for v in values])
    for world, weights in enumerate(STAGE_WEIGHTS, 1):
        rows.append([f"stage_weight_world{world}"] + [number(v) for v in weights])
    return rows


# --- Formations --------------------------------------------------------------------------
def column(x, ys, key):
    return [(x, y, key) for y in ys]


def row(y, xs, key):
    return [(x, y, key) for x in xs]


def block(xs, ys, key):
    return [(x, y, key) for x in xs for y in ys]


def wedge(tip_x, mid_y, depth, key, step=1):
    """An arrowhead pointing left: the tip at (tip_x, mid_y), arms opening to the right."""
    cells = [(tip_x, mid_y, key)]
    for d in range(1, depth):
        cells += [(tip_x + d, mid_y - d * step, key), (tip_x + d, mid_y + d * step, key)]
    return cells


def ring(cx, cy, key):
    """The eight cells around (cx, cy)."""
    return [(cx + dx, cy + dy, key) for dx in (-1, 0, 1) for dy in (-1, 0, 1) if dx or dy]


ODD = range(3, 12, 2)      # y 3, 5, 7, 9, 11
EVEN = range(4, 11, 2)     # y 4, 6, 8, 10

WORLDS = [
    # World 1: goblin forest
    [
        column(2, EVEN, "goblin"),                                                  # scouts
        column(2, EVEN, "goblin") + column(5, (5, 9), "goblin_archer"),
        wedge(1, 7, 4, "wolf") + [(5, 7, "goblin")],                               # wolf pack
        column(2, ODD, "goblin") + column(5, EVEN, "goblin_archer") + [(0, 7, "wolf")],
        [(2, 7, "forest_troll")] + column(3, (5, 9), "goblin") + column(1, (5, 9), "wolf")
        + column(4, (3, 11), "goblin") + column(6, (5, 7, 9), "goblin_archer") + [(4, 7, "goblin")],
        block((2, 3, 4), (6, 7, 8), "goblin") + column(1, (4, 10), "wolf")
        + column(6, (5, 7, 9), "goblin_archer"),                                   # warband block
        column(1, ODD, "wolf") + column(3, range(2, 13, 2), "goblin")
        + column(6, EVEN, "goblin_archer") + [(4, 7, "forest_troll")],             # two ranks
        wedge(1, 7, 5, "wolf") + column(5, (4, 10), "forest_troll")
        + column(7, range(3, 12, 2), "goblin_archer") + [(6, 7, "goblin")],         # hunt
        column(2, range(3, 12, 2), "goblin") + column(3, range(2, 13, 2), "goblin")
        + column(1, (5, 9), "forest_troll") + column(6, range(3, 12, 2), "goblin_archer")
        + column(8, (5, 7, 9), "wolf"),                                            # army
        [(5, 7, "boss_goblin_king")] + column(3, (5, 9), "forest_troll")
        + column(4, (4, 10), "wolf") + column(2, (6, 7, 8), "goblin")
        + column(7, (5, 9), "goblin_archer") + [(6, 7, "goblin")],                 # the king
    ],
    # World 2: undead crypts
    [
        column(2, (4, 6, 8, 10), "skeleton") + column(4, (5, 9), "zombie"),
        column(2, ODD, "skeleton") + column(5, (5, 7, 9), "skeleton_archer"),
        wedge(1, 7, 4, "zombie") + column(5, (6, 8), "skeleton") + [(6, 7, "skeleton_archer")],
        column(1, (5, 7, 9), "bone_knight") + column(3, ODD, "skeleton")
        + column(6, EVEN, "skeleton_archer"),                                      # shield wall
        block((1, 2), (5, 7, 9), "zombie") + column(4, ODD, "skeleton")
        + column(7, (5, 9), "skeleton_archer") + [(7, 7, "bone_knight")],
        column(1, range(3, 12, 2), "bone_knight") + column(4, range(2, 13, 2), "skeleton_archer")
        + column(6, (4, 7, 10), "zombie") + [(8, 5, "skeleton"), (8, 9, "skeleton")],
        wedge(1, 7, 5, "skeleton") + block((6, 7), (5, 7, 9), "zombie")
        + column(8, (4, 10), "skeleton_archer"),                                   # spearhead
        column(1, range(3, 12, 2), "zombie") + column(2, range(2, 13, 2), "zombie")
        + column(4, (5, 7, 9), "bone_knight") + column(6, range(3, 12, 2), "skeleton_archer")
        + [(8, 7, "bone_knight")],                                                 # horde
        column(1, range(2, 13, 2), "bone_knight") + column(2, range(3, 12, 2), "skeleton")
        + column(4, range(2, 13, 2), "zombie") + column(7, range(3, 12, 2), "skeleton_archer")
        + column(8, (6, 8), "bone_knight"),                                        # legion
        [(5, 7, "boss_lich")] + column(3, (4, 7, 10), "bone_knight")
        + column(4, (5, 9), "zombie") + column(6, (5, 9), "zombie")
        + column(2, (5, 9), "skeleton") + column(7, (4, 7, 10), "skeleton_archer")
        + column(8, (5, 9), "skeleton_archer") + [(5, 4, "skeleton"), (5, 10, "skeleton")],
    ],
    # World 3: demon wastes
    [
        column(2, EVEN, "imp") + column(5, (5, 7, 9), "imp") + [(7, 7, "fire_caster")],
        column(1, ODD, "imp") + column(4, (5, 9), "hellhound") + column(6, (4, 7, 10), "fire_caster"),
        wedge(1, 7, 4, "hellhound") + column(5, (5, 9), "imp") + column(7, (4, 7, 10), "fire_caster"),
        column(1, (5, 7, 9), "demon_brute") + column(3, range(3, 12, 2), "imp")
        + column(6, range(2, 13, 2), "fire_caster") + [(8, 7, "hellhound")],       # shield wall
        block((1, 2, 3), (5, 7, 9), "imp") + column(5, (4, 10), "demon_brute")
        + column(6, range(3, 12, 2), "fire_caster") + column(8, (6, 8), "hellhound"),
        wedge(1, 7, 5, "hellhound") + column(5, (5, 7, 9), "demon_brute")
        + column(7, range(2, 13, 2), "fire_caster") + column(8, (5, 9), "imp"),    # charge
        column(1, range(2, 13, 2), "imp") + column(2, range(3, 12, 2), "imp")
        + column(4, (4, 7, 10), "demon_brute") + column(6, range(3, 12, 2), "fire_caster")
        + column(8, (5, 9), "hellhound"),                                          # swarm
        column(1, range(3, 12, 2), "demon_brute") + column(3, range(2, 13, 2), "hellhound")
        + column(5, range(3, 12, 2), "imp") + column(7, range(2, 13, 2), "fire_caster")
        + column(8, (7,), "demon_brute"),                                          # siege line
        block((1, 2), range(3, 12, 2), "imp") + column(3, range(2, 13, 2), "demon_brute")
        + column(5, range(3, 12, 2), "hellhound") + column(7, range(2, 13, 2), "fire_caster")
        + column(8, (5, 9), "demon_brute"),                                        # host
        [(5, 7, "boss_demon_lord")] + column(3, (4, 7, 10), "demon_brute")
        + column(2, (5, 9), "hellhound") + column(4, (5, 9), "imp") + column(6, (5, 9), "imp")
        + column(5, (4, 10), "hellhound") + column(7, (3, 7, 11), "fire_caster")
        + column(8, (5, 9), "fire_caster") + column(1, (6, 8), "imp"),
    ],
]


def check_layouts():
    for w, stages in enumerate(WORLDS):
        assert len(stages) == 10, f"world {w + 1} has {len(stages)} stages"
        for j, units in enumerate(stages):
            cells = set()
            for x, y, key in units:
                assert 0 <= x <= 9 and 1 <= y <= 13, f"world {w + 1} stage {j + 1}: ({x}, {y})"
                assert (x, y) not in cells, f"world {w + 1} stage {j + 1}: ({x}, {y}) twice"
                assert key in ENEMIES, key
                cells.add((x, y))
            bosses = sum(key.startswith("boss_") for _, _, key in units)
            assert bosses == (1 if j == 9 else 0), f"world {w + 1} stage {j + 1}: {bosses} bosses"


# --- Writing -----------------------------------------------------------------------------
def number(v):
    if isinstance(v, int) or float(v).is_integer():
        return str(int(v))
    return repr(round(float(v), 4))


def write(name, rows):
    out = io.StringIO()
    csv.writer(out, lineterminator="\n").writerows(rows)
    (TABLES / f"{name}.csv").write_text(out.getvalue(), encoding="utf-8")


def parameters_rows():
    columns = [(k, v, v) for k, v in BARRACKS.items()]
    columns += [(k, values, prices[:-1] + [LAST_PRICE]) for k, (values, prices) in UPGRADES.items()]
    header = ["level"]
    for key, _, _ in columns:
        header += [key, "price"]
    rows = [header]
    for level in range(LEVELS):
        r = [str(level)]
        for _, values, prices in columns:
            r += [number(values[level]), number(prices[level])]
        rows.append(r)
    return rows


def levels_rows():
    rows = []
    for w, stages in enumerate(WORLDS):
        band = [[""] * 100 for _ in range(14)]
        for j, units in enumerate(stages):
            band[0][10 * j] = f"World {w + 1} Stage {j + 1}"
            for x, y, key in units:
                band[y][10 * j + x] = key
        rows += band
    return rows


def report():
    spend = {k: sum(v[:15]) for k, v in BARRACKS.items()}
    print("full barracks (15 orcs):", spend, "total", sum(spend.values()))
    for k, (values, prices) in UPGRADES.items():
        print(f"upgrade {k}: all 15 levels cost {sum(prices[:15])}; first five {sum(prices[:5])}")
    print("wave interval after every spawnRate upgrade:",
          round(20 - sum(UPGRADES["spawnRate"][0][1:]), 2), "s")
    for w, stages in enumerate(WORLDS):
        total = 0
        counts, loots, hps = [], [], []
        for units in stages:
            loot = sum(ENEMIES[k][2] for _, _, k in units)
            hp = sum(ENEMIES[k][0] for _, _, k in units)
            counts.append(len(units))
            loots.append(loot)
            hps.append(hp)
            total += loot
        print(f"world {w + 1}: enemies {counts}")
        print(f"  loot per stage {loots} total {total} (+{WORLD_REWARD[0]} reward)")
        print(f"  hp per stage   {hps}")


# --- Texts of the battlefield --------------------------------------------------------------
# Rows of "localization_main" (key, Russian, English, Turkish) that this script keeps; the other
# rows of the sheet are edited by hand and left as they are.
FIELD_TEXTS = [
    ("world_stage_bar", "Мир {world} · Этап {stage}/{stages}",
     "World {world} · Stage {stage}/{stages}", "Dünya {world} · Aşama {stage}/{stages}"),
    ("boss_stage_bar", "Мир {world} · Босс!", "World {world} · Boss!", "Dünya {world} · Boss!"),
    ("cycle_stage_bar", "Цикл {cycle} · Мир {world} · {stage}/{stages}",
     "Cycle {cycle} · World {world} · {stage}/{stages}",
     "Döngü {cycle} · Dünya {world} · {stage}/{stages}"),
    ("cycle_boss_stage_bar", "Цикл {cycle} · Мир {world} · Босс!",
     "Cycle {cycle} · World {world} · Boss!", "Döngü {cycle} · Dünya {world} · Boss!"),
    ("world_cleared_bar", "Мир {world} очищен!", "World {world} cleared!",
     "Dünya {world} temizlendi!"),
    ("cycle_complete_bar", "Цикл {cycle} пройден!", "Cycle {cycle} complete!",
     "Döngü {cycle} tamamlandı!"),
    ("saves_failed", "Прогресс не сохраняется", "Progress is not being saved",
     "İlerleme kaydedilmiyor"),
    # Shown by a second copy of the game started on the same data folder, before it exits.
    ("already_running", "Игра Portal Horde уже запущена. Закройте её или вернитесь в её окно.",
     "Portal Horde is already running. Close it, or go back to its window.",
     "Portal Horde zaten çalışıyor. Onu kapatın ya da penceresine dönün."),
]


def merge_texts(rows_to_keep):
    path = TABLES / "localization_main.csv"
    rows = list(csv.reader(io.StringIO(path.read_text(encoding="utf-8"))))
    keep = {r[0]: list(r) for r in rows_to_keep}
    seen = set()
    for i, r in enumerate(rows):
        if r and r[0] in keep:
            rows[i] = keep[r[0]]
            seen.add(r[0])
    rows += [keep[k] for k, *_ in rows_to_keep if k not in seen]
    write("localization_main", rows)


def main():
    check_layouts()
    merge_texts(FIELD_TEXTS)
    write("Enemies", [["key", "hp", "dmg", "loot", "radius"]]
          + [[k, number(h), number(d), number(l), number(r)] for k, (h, d, l, r)
             in list(ORCS.items()) + list(ENEMIES.items())])
    write("Parameters", parameters_rows())
    write("Levels", levels_rows())
    write("Upgrades", [["name", "parameter"]] + [list(r) for r in UPGRADE_ROWS])
    write("Economy", economy_rows())
    if "--report" in sys.argv:
        report()


if __name__ == "__main__":
    main()
