#!/usr/bin/env python3
"""Writes the unit skeleton files of this folder (see FORMAT.md).

The art is drawn from shapes, so it lives here as code: one humanoid rig shared by the orcs,
goblins, undead and demons, one four-legged rig for the beasts, and one skin per unit key.
Run it after changing a shape or an animation:  python3 assets/skeletons/make_skeletons.py

Units face left (-x) and stand with their feet on the origin; an ordinary unit is about
0.5 world units tall. Skin scale makes small, big and boss kinds.
"""

import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))


# --- shapes -----------------------------------------------------------------------------------

def circle(x, y, r, color, segments=None):
    s = {"type": "circle", "x": x, "y": y, "radius": r, "color": color}
    if segments:
        s["segments"] = segments
    return s


def rect(x, y, w, h, color, corner=0.0, rotation=0.0):
    s = {"type": "rect", "x": x, "y": y, "width": w, "height": h, "color": color}
    if corner:
        s["corner"] = corner
    if rotation:
        s["rotation"] = rotation
    return s


def poly(points, color):
    return {"type": "polygon", "vertices": [round(v, 4) for p in points for v in p], "color": color}


# The game's camera shows about 128 pixels to the world unit; curves drawn as polygons get the
# points that keep them within half a pixel of the true curve at that size.
PIXELS_PER_UNIT = 128
CURVE_TOLERANCE = 0.5 / PIXELS_PER_UNIT


def curve_steps(radius, degrees):
    """How many straight steps a circular arc needs to stay within CURVE_TOLERANCE."""
    step = 2 * math.degrees(math.acos(1 - CURVE_TOLERANCE / radius))
    return max(2, math.ceil(abs(degrees) / step))


def arc(cx, cy, r_out, r_in, start, end, color, steps=None):
    """A crescent (bow limbs, crowns of horns): the ring between two radii from start to end."""
    steps = steps or curve_steps(r_out, end - start)
    outer = [(cx + r_out * math.cos(math.radians(start + (end - start) * i / steps)),
              cy + r_out * math.sin(math.radians(start + (end - start) * i / steps)))
             for i in range(steps + 1)]
    inner = [(cx + r_in * math.cos(math.radians(end - (end - start) * i / steps)),
              cy + r_in * math.sin(math.radians(end - (end - start) * i / steps)))
             for i in range(steps + 1)]
    return poly(outer + inner, color)


def shade(hex_color, factor):
    """A darker (factor < 1) or lighter (> 1) tone of #rrggbb, keeping any alpha."""
    rgb = [int(hex_color[i:i + 2], 16) for i in (1, 3, 5)]
    if factor < 1:
        rgb = [int(c * factor) for c in rgb]
    else:
        rgb = [int(c + (255 - c) * (factor - 1)) for c in rgb]
    return "#" + "".join("%02x" % max(0, min(255, c)) for c in rgb) + hex_color[7:]


# --- animation keys ---------------------------------------------------------------------------

def rot(*pairs, curve=None):
    keys = [{"time": t, "angle": a} for t, a in pairs]
    if curve:
        for k in keys:
            k["curve"] = curve
    return keys


def move(*triples):
    return [{"time": t, "x": x, "y": y} for t, x, y in triples]


def size(*triples):
    return [{"time": t, "x": x, "y": y} for t, x, y in triples]


def show(*pairs):
    return [{"time": t, "name": n} for t, n in pairs]


def fade(slots, start, end, duration=None):
    """Every slot from opaque to transparent between start and end (the death fade)."""
    return {s: {"color": [{"time": 0, "color": "#ffffffff"}, {"time": start, "color": "#ffffffff"},
                          {"time": end, "color": "#ffffff00"}]} for s in slots}


# --- the humanoid rig -------------------------------------------------------------------------

HUMANOID_BONES = [
    {"name": "root"},
    {"name": "hip", "parent": "root", "y": 0.18},
    {"name": "torso", "parent": "hip"},
    {"name": "head", "parent": "torso", "x": -0.01, "y": 0.19},
    {"name": "armBack", "parent": "torso", "x": 0.035, "y": 0.16},
    {"name": "handBack", "parent": "armBack", "y": -0.12},
    {"name": "legBack", "parent": "hip", "x": 0.035},
    {"name": "legFront", "parent": "hip", "x": -0.035},
    {"name": "armFront", "parent": "torso", "x": -0.03, "y": 0.16},
    {"name": "handFront", "parent": "armFront", "y": -0.12},
    {"name": "weapon", "parent": "handFront", "rotation": 45},  # leans forward in a raised hand
]

# Back to front.
HUMANOID_SLOTS = [
    ("shadow", "root"), ("cape", "torso"), ("legBack", "legBack"), ("armBack", "armBack"),
    ("handBack", "handBack"), ("offhand", "handBack"), ("body", "torso"), ("belt", "torso"),
    ("legFront", "legFront"), ("head", "head"), ("ear", "head"), ("eye", "head"),
    ("jaw", "head"), ("hat", "head"), ("weapon", "weapon"), ("weaponHead", "weapon"),
    ("armFront", "armFront"), ("handFront", "handFront"), ("arrow", "weapon"),
]
HUMANOID_SHOWN = [s for s, _ in HUMANOID_SLOTS if s != "arrow"]  # the arrow waits for its key


def humanoid_slots():
    out = []
    for name, bone in HUMANOID_SLOTS:
        slot = {"name": name, "bone": bone}
        if name != "arrow":
            slot["attachment"] = name
        out.append(slot)
    return out


def humanoid_animations():
    return {
        "idle": {"duration": 1.2, "bones": {
            "torso": {"scale": size((0, 1, 1), (0.6, 1.02, 1.04), (1.2, 1, 1))},
            "head": {"rotate": rot((0, 0), (0.6, 4), (1.2, 0))},
            "armFront": {"rotate": rot((0, -35), (0.6, -40), (1.2, -35))},
            "armBack": {"rotate": rot((0, 6), (0.6, 10), (1.2, 6))},
        }},
        "run": {"duration": 0.5, "bones": {
            "hip": {"translate": move((0, 0, 0), (0.125, 0, 0.02), (0.25, 0, 0), (0.375, 0, 0.02),
                                      (0.5, 0, 0))},
            "torso": {"rotate": rot((0, 8), (0.5, 8))},
            "legFront": {"rotate": rot((0, 30), (0.25, -30), (0.5, 30))},
            "legBack": {"rotate": rot((0, -30), (0.25, 30), (0.5, -30))},
            "armFront": {"rotate": rot((0, -50), (0.25, -20), (0.5, -50))},
            "armBack": {"rotate": rot((0, 25), (0.25, -30), (0.5, 25))},
        }},
        # An overhead chop: wind up behind, strike down in front at 0.45, recover.
        "attack1": {"duration": 0.8, "bones": {
            "armFront": {"rotate": rot((0, 0), (0.3, 160), (0.45, -100), (0.6, -80), (0.8, 0))},
            "torso": {"rotate": rot((0, 0), (0.3, -10), (0.45, 14), (0.8, 0))},
            "head": {"rotate": rot((0, 0), (0.3, -6), (0.45, 8), (0.8, 0))},
            "armBack": {"rotate": rot((0, 0), (0.3, -30), (0.45, 30), (0.8, 0))},
        }},
        # A lunge: draw back, thrust forward at 0.45, recover.
        "attack2": {"duration": 0.8, "bones": {
            "armFront": {"rotate": rot((0, 0), (0.3, 50), (0.45, -95), (0.6, -90), (0.8, 0))},
            "hip": {"translate": move((0, 0, 0), (0.3, 0.03, 0), (0.45, -0.05, 0), (0.8, 0, 0))},
            "torso": {"rotate": rot((0, 0), (0.3, -6), (0.45, 16), (0.8, 0))},
            "legFront": {"rotate": rot((0, 0), (0.45, -25), (0.8, 0))},
            "legBack": {"rotate": rot((0, 0), (0.45, 25), (0.8, 0))},
        }},
        # The distant attack: the weapon (bow, staff) held forward, the back hand draws, the
        # arrow or spell shows until its release at 0.5.
        "attack_ARCH": {"duration": 0.8, "bones": {
            "armFront": {"rotate": rot((0, 0), (0.15, -90), (0.5, -90), (0.55, -100), (0.8, 0))},
            "weapon": {"rotate": rot((0, 0), (0.15, 45), (0.5, 45), (0.8, 0))},
            "armBack": {"rotate": rot((0, 0), (0.15, -80), (0.45, -70), (0.5, -40), (0.8, 0))},
            "handBack": {"translate": move((0, 0, 0), (0.45, 0.03, 0), (0.5, 0, 0))},
            "torso": {"rotate": rot((0, 0), (0.45, -4), (0.55, 4), (0.8, 0))},
        }, "slots": {
            "arrow": {"attachment": show((0, None), (0.1, "arrow"), (0.5, None))},
        }},
        # Falls over backwards and fades out.
        "death": {"duration": 1.5, "bones": {
            "root": {"rotate": rot((0, 0), (0.15, 10), (0.5, -88))},
            "head": {"rotate": rot((0, 0), (0.5, -15))},
            "armFront": {"rotate": rot((0, 0), (0.5, 70))},
            "armBack": {"rotate": rot((0, 0), (0.5, -40))},
            "legFront": {"rotate": rot((0, 0), (0.5, -20))},
        }, "slots": fade(HUMANOID_SHOWN, 0.6, 1.4)},
    }


def body_parts(skin_color, cloth, boots, eye="#fff27a", head_r=0.075):
    """The attachments every humanoid skin starts from; a skin overrides what differs."""
    return {
        "legBack": poly([(-0.03, 0), (0.03, 0), (0.03, -0.18), (-0.06, -0.18), (-0.06, -0.15),
                         (-0.03, -0.14)], shade(boots, 0.8)),
        "legFront": poly([(-0.03, 0), (0.03, 0), (0.03, -0.18), (-0.06, -0.18), (-0.06, -0.15),
                          (-0.03, -0.14)], boots),
        "armBack": rect(0, -0.055, 0.05, 0.14, shade(skin_color, 0.8), corner=0.025),
        "handBack": circle(0, 0, 0.03, shade(skin_color, 0.8), 10),
        "armFront": rect(0, -0.055, 0.05, 0.14, skin_color, corner=0.025),
        "handFront": circle(0, 0, 0.03, skin_color, 10),
        "body": rect(0, 0.09, 0.17, 0.21, cloth, corner=0.05),
        "belt": rect(0, 0.01, 0.17, 0.035, shade(cloth, 0.6), corner=0.01),
        "head": circle(0, 0.05, head_r, skin_color),
        "eye": circle(-0.04, 0.065, 0.015, eye, 8),
    }


def tusk(color="#f4efd8"):
    return poly([(-0.055, 0.02), (-0.04, 0.02), (-0.06, 0.06)], color)


def pointy_ear(color):
    return poly([(0.03, 0.06), (0.065, 0.075), (0.12, 0.12), (0.06, 0.03)], color)


def horns(color):
    return poly([(-0.05, 0.1), (-0.07, 0.17), (-0.02, 0.115), (0.02, 0.115), (0.07, 0.17),
                 (0.05, 0.1)], color)


def bow(wood, string):
    # Held in the front hand, limbs up and down, bulging forward (-x).
    return {"weapon": arc(0.06, 0, 0.16, 0.135, 130, 230, wood),
            "weaponHead": rect(-0.043, 0, 0.006, 0.24, string),
            "arrow": poly([(-0.1, 0.005), (0.08, 0.005), (0.08, -0.005), (-0.1, -0.005), (-0.12, 0)],
                          "#d8c7a0")}


def axe(handle, blade):
    return {"weapon": rect(0, 0.07, 0.025, 0.24, handle, corner=0.008),
            "weaponHead": poly([(0, 0.14), (-0.09, 0.2), (-0.1, 0.13), (-0.09, 0.06), (0, 0.1)], blade)}


def sword(blade, guard, length=0.26):
    return {"weapon": rect(0, length / 2 + 0.03, 0.03, length, blade, corner=0.01),
            "weaponHead": rect(0, 0.03, 0.09, 0.025, guard, corner=0.008)}


def club(wood, spikes=None, big=1.0):
    parts = {"weapon": poly([(-0.012, -0.02), (0.012, -0.02), (0.04 * big, 0.24 * big),
                             (-0.04 * big, 0.24 * big)], wood)}
    if spikes:
        parts["weaponHead"] = poly([(-0.05 * big, 0.17 * big), (-0.08 * big, 0.2 * big),
                                    (-0.045 * big, 0.22 * big), (0, 0.28 * big),
                                    (0.045 * big, 0.22 * big), (0.08 * big, 0.2 * big),
                                    (0.05 * big, 0.17 * big)], spikes)
    return parts


def staff(wood, orb, spell):
    return {"weapon": rect(0, 0.08, 0.022, 0.36, wood, corner=0.01),
            "weaponHead": circle(0, 0.27, 0.04, orb, 12),
            "arrow": circle(0, 0.27, 0.065, spell, 14)}


def skin(scale=1.0, **attachments):
    out = {"attachments": {slot: {slot: shape} for slot, shape in attachments.items()}}
    if scale != 1.0:
        out["scale"] = scale
    return out


def merge(*parts):
    out = {}
    for p in parts:
        out.update(p)
    return out


SHADOW = {"shadow": rect(0, 0.005, 0.3, 0.05, "#00000055", corner=0.025)}


def humanoid_file(name, skins):
    return {
        "version": 1,
        "name": name,
        "bones": HUMANOID_BONES,
        "slots": humanoid_slots(),
        "skins": dict({"default": skin(**SHADOW, arrow=bow("#8b5a2b", "#e6e0c8")["arrow"])},
                      **skins),
        "animations": humanoid_animations(),
    }


# --- the families -----------------------------------------------------------------------------

def orcs():
    green, dark, olive = "#5d9e3c", "#4a7d2f", "#6b7a34"
    return humanoid_file("orcs", {
        "orc_warrior": skin(**merge(
            body_parts(green, "#8a5a32", "#4b3621", eye="#ffdf3d"),
            {"jaw": tusk(), "hat": rect(0, 0.085, 0.16, 0.03, "#c0392b", corner=0.012)},
            axe("#6e4b2a", "#b8c2cc"))),
        "orc_archer": skin(0.95, **merge(
            body_parts("#79b84a", "#3f6b35", "#3b2d1e", eye="#ffdf3d"),
            {"jaw": tusk(), "hat": arc(0, 0.05, 0.095, 0.07, -20, 200, "#a8321f"),
             "cape": poly([(0.07, 0.19), (0.11, -0.02), (0.02, 0.0), (0.0, 0.19)], "#8a2a1e")},
            bow("#8b5a2b", "#e6e0c8"))),
        "orc_brute": skin(1.25, **merge(
            body_parts(dark, "#5b5f66", "#2e2a24", eye="#ff8c1a", head_r=0.08),
            {"body": rect(0, 0.09, 0.2, 0.22, "#5b5f66", corner=0.06),
             "jaw": poly([(-0.065, 0.015), (-0.045, 0.015), (-0.075, 0.075)], "#f4efd8"),
             "hat": horns("#d9d2b6"), "offhand": circle(0, 0, 0.035, dark, 10)},
            club("#5a3d22", spikes="#8e8e8e"))),
    })


def forest():
    # No enemy is green: green skin is the horde's. Goblins are ochre in blue rags.
    goblin = "#d9b24a"
    return humanoid_file("forest", {
        "goblin": skin(0.85, **merge(
            body_parts(goblin, "#3d4f9a", "#2a2f4e", eye="#ff3b30", head_r=0.07),
            {"ear": pointy_ear(goblin), "jaw": poly([(-0.07, 0.03), (-0.04, 0.03), (-0.05, 0.015)], "#ffffff"),
             "weapon": rect(0, 0.07, 0.02, 0.14, "#c8ced6", corner=0.006),
             "weaponHead": rect(0, 0.0, 0.06, 0.02, "#5a3d22", corner=0.006)})),
        "goblin_archer": skin(0.85, **merge(
            body_parts("#c99a3a", "#5a3d8a", "#2e2440", eye="#ff3b30", head_r=0.07),
            {"ear": pointy_ear("#c99a3a"), "hat": poly([(-0.08, 0.07), (0.0, 0.16), (0.08, 0.07)], "#3a2a6a")},
            bow("#6e4b2a", "#e6e0c8"))),
        "forest_troll": skin(1.35, **merge(
            body_parts("#7f93b8", "#6a4a2e", "#3a3440", eye="#ffe066", head_r=0.07),
            {"body": rect(0, 0.09, 0.22, 0.23, "#7f93b8", corner=0.08),
             "belt": rect(0, 0.02, 0.2, 0.06, "#6a4a2e", corner=0.02),
             "hat": poly([(-0.06, 0.1), (-0.02, 0.14), (0.02, 0.11), (0.06, 0.15), (0.07, 0.09)], "#4a5a80"),
             "jaw": poly([(-0.07, 0.0), (-0.04, 0.0), (-0.06, 0.035)], "#e6e0c8")},
            club("#6b4a2a", big=1.15))),
        "boss_goblin_king": skin(1.8, **merge(
            body_parts(goblin, "#6a2c91", "#3b2d1e", eye="#ff3b30", head_r=0.072),
            {"ear": pointy_ear(goblin),
             "cape": poly([(0.06, 0.2), (0.13, -0.03), (0.0, -0.03), (-0.02, 0.2)], "#b0302a"),
             "belt": rect(0, 0.01, 0.17, 0.035, "#e2b23a", corner=0.01),
             "hat": poly([(-0.06, 0.1), (-0.07, 0.17), (-0.035, 0.13), (0, 0.18), (0.035, 0.13),
                          (0.07, 0.17), (0.06, 0.1)], "#f2c230"),
             "jaw": poly([(-0.07, 0.03), (-0.04, 0.03), (-0.05, 0.015)], "#ffffff"),
             "arrow": circle(0, 0.3, 0.06, "#a67c52", 10)},
            club("#5a3d22", spikes="#f2c230", big=1.1))),
    })


def undead():
    bone = "#e8e4d0"
    ribs = poly([(-0.07, 0.0), (0.07, 0.0), (0.08, 0.19), (-0.08, 0.19), (-0.08, 0.15), (0.04, 0.15),
                 (0.04, 0.12), (-0.08, 0.12), (-0.08, 0.08), (0.04, 0.08), (0.04, 0.05), (-0.07, 0.05)],
                bone)
    skull = {"eye": circle(-0.035, 0.06, 0.02, "#1b1b1b", 8),
             "jaw": rect(-0.02, 0.0, 0.07, 0.03, shade(bone, 0.85), corner=0.01)}
    thin = {"armFront": rect(0, -0.055, 0.03, 0.14, bone, corner=0.015),
            "armBack": rect(0, -0.055, 0.03, 0.14, shade(bone, 0.8), corner=0.015),
            "legFront": rect(0, -0.09, 0.03, 0.18, bone, corner=0.015),
            "legBack": rect(0, -0.09, 0.03, 0.18, shade(bone, 0.8), corner=0.015)}
    return humanoid_file("undead", {
        "skeleton": skin(**merge(
            body_parts(bone, bone, bone, eye="#1b1b1b"), thin, skull,
            {"body": ribs, "belt": rect(0, 0.0, 0.15, 0.03, "#6b5b3e", corner=0.01)},
            sword("#9c8f7a", "#6b5b3e", 0.22))),
        "skeleton_archer": skin(**merge(
            body_parts(bone, bone, bone, eye="#1b1b1b"), thin, skull,
            {"body": ribs, "hat": arc(0, 0.05, 0.095, 0.07, -20, 200, "#4a4038"),
             "eye": circle(-0.035, 0.06, 0.02, "#7dff7a", 8)},
            bow("#5e5244", "#cfcab5"))),
        "zombie": skin(1.05, **merge(
            body_parts("#a39ab4", "#3e5a7a", "#3a3a3a", eye="#f2f2a0", head_r=0.075),
            {"body": poly([(-0.085, 0.0), (0.085, 0.0), (0.085, 0.2), (0.02, 0.2), (0.0, 0.16),
                           (-0.03, 0.2), (-0.085, 0.2)], "#3e5a7a"),
             "jaw": rect(-0.03, 0.01, 0.05, 0.02, "#5a2e2e", corner=0.008),
             "hat": poly([(-0.05, 0.11), (0.05, 0.115), (0.03, 0.13)], "#4a4a2e")})),
        "bone_knight": skin(1.25, **merge(
            body_parts(bone, "#3a3f4a", "#2a2e36", eye="#ff4040"), thin,
            {"body": rect(0, 0.09, 0.19, 0.22, "#3a3f4a", corner=0.04),
             "belt": rect(0, 0.01, 0.19, 0.035, "#8a1c1c", corner=0.01),
             "head": circle(0, 0.05, 0.078, "#4b515e"),
             "eye": rect(-0.035, 0.06, 0.06, 0.014, "#ff4040", corner=0.005),
             "hat": poly([(0.0, 0.12), (0.02, 0.2), (0.08, 0.16), (0.05, 0.1)], "#8a1c1c"),
             "offhand": poly([(-0.06, 0.08), (0.06, 0.08), (0.06, -0.04), (0.0, -0.11), (-0.06, -0.04)],
                             "#5b6270")},
            sword("#c8ced6", "#8a6d2e", 0.3))),
        "boss_lich": skin(1.8, **merge(
            body_parts(bone, "#4b2a6b", "#2a1a3a", eye="#66ff66"), thin, skull,
            {"body": poly([(-0.1, -0.17), (0.1, -0.17), (0.07, 0.2), (-0.07, 0.2)], "#4b2a6b"),
             "cape": poly([(0.06, 0.2), (0.14, -0.18), (-0.02, -0.18)], "#2e1a45"),
             "belt": rect(0, 0.02, 0.14, 0.03, "#8fd14f", corner=0.01),
             "eye": circle(-0.035, 0.06, 0.02, "#66ff66", 8),
             "hat": poly([(-0.06, 0.1), (-0.065, 0.16), (-0.03, 0.13), (0, 0.175), (0.03, 0.13),
                          (0.065, 0.16), (0.06, 0.1)], "#9aa3a8"),
             "legFront": rect(0, -0.09, 0.03, 0.18, "#2a1a3a", corner=0.015),
             "legBack": rect(0, -0.09, 0.03, 0.18, "#1e1229", corner=0.015)},
            staff("#3a2e26", "#66ff66", "#9dff7a"))),
    })


def demons():
    red = "#c0392b"
    return humanoid_file("demons", {
        "imp": skin(0.85, **merge(
            body_parts(red, red, "#5a1a14", eye="#ffd23d", head_r=0.07),
            {"hat": horns("#2b1b17"), "ear": pointy_ear(red),
             "cape": poly([(0.07, 0.12), (0.2, 0.2), (0.16, 0.08), (0.2, 0.0), (0.07, 0.05)], "#7a1f1a"),
             "weapon": rect(0, 0.1, 0.018, 0.3, "#3a2a20", corner=0.006),
             "weaponHead": poly([(-0.04, 0.22), (-0.04, 0.28), (-0.02, 0.24), (0, 0.3), (0.02, 0.24),
                                 (0.04, 0.28), (0.04, 0.22)], "#9aa3a8")})),
        "fire_caster": skin(**merge(
            body_parts("#8c2d1e", "#2b1e2e", "#1e141f", eye="#ffb020"),
            {"body": poly([(-0.1, -0.17), (0.1, -0.17), (0.07, 0.2), (-0.07, 0.2)], "#2b1e2e"),
             "belt": rect(0, 0.02, 0.14, 0.03, "#ff7a1a", corner=0.01),
             "hat": poly([(-0.085, 0.06), (0.01, 0.2), (0.085, 0.06)], "#2b1e2e"),
             "legFront": rect(0, -0.09, 0.03, 0.18, "#1e141f", corner=0.015),
             "legBack": rect(0, -0.09, 0.03, 0.18, "#140d15", corner=0.015)},
            staff("#2a1a12", "#ff7a1a", "#ffcf3d"))),
        "demon_brute": skin(1.35, **merge(
            body_parts("#7d1f1a", "#3a1412", "#1f0a08", eye="#ffe14d", head_r=0.072),
            {"body": rect(0, 0.09, 0.22, 0.23, "#7d1f1a", corner=0.07),
             "belt": rect(0, 0.01, 0.2, 0.045, "#3a1412", corner=0.012),
             "hat": horns("#e0d5b0"), "jaw": tusk("#e0d5b0"),
             "weapon": rect(0, 0.04, 0.025, 0.14, "#2a1a12", corner=0.008),
             "weaponHead": poly([(0.0, 0.1), (-0.1, 0.12), (-0.12, 0.3), (0.01, 0.26)], "#8e959c")})),
        "boss_demon_lord": skin(1.9, **merge(
            body_parts("#5a0f0f", "#1a0d0d", "#120808", eye="#ffea00", head_r=0.075),
            {"cape": poly([(0.05, 0.18), (0.3, 0.34), (0.24, 0.18), (0.32, 0.1), (0.2, 0.06),
                           (0.24, -0.04), (0.05, 0.04)], "#3a0a0a"),
             "belt": rect(0, 0.01, 0.17, 0.035, "#ff5a1a", corner=0.01),
             "hat": poly([(-0.05, 0.1), (-0.12, 0.22), (-0.02, 0.12), (0.02, 0.12), (0.04, 0.24),
                          (0.06, 0.1)], "#d9c9a0"),
             "jaw": tusk("#d9c9a0"),
             "arrow": circle(0, 0.3, 0.075, "#ff7a1a", 14)},
            sword("#ff5a1a", "#2b1b17", 0.34))),
    })


# --- the four-legged rig ----------------------------------------------------------------------

BEAST_BONES = [
    {"name": "root"},
    {"name": "body", "parent": "root", "y": 0.17},
    {"name": "neck", "parent": "body", "x": -0.11, "y": 0.03},
    {"name": "head", "parent": "neck", "x": -0.05, "y": 0.04},
    {"name": "jaw", "parent": "head", "x": -0.02, "y": -0.02},
    {"name": "tail", "parent": "body", "x": 0.12, "y": 0.03},
    {"name": "legFrontFar", "parent": "body", "x": -0.08, "y": -0.02},
    {"name": "legBackFar", "parent": "body", "x": 0.08, "y": -0.02},
    {"name": "legFrontNear", "parent": "body", "x": -0.095, "y": -0.02},
    {"name": "legBackNear", "parent": "body", "x": 0.065, "y": -0.02},
    {"name": "mouth", "parent": "head", "x": -0.1},
]
BEAST_SLOTS = [
    ("shadow", "root"), ("tail", "tail"), ("legFrontFar", "legFrontFar"),
    ("legBackFar", "legBackFar"), ("body", "body"), ("mane", "body"), ("jaw", "jaw"),
    ("head", "head"), ("ear", "head"), ("eye", "head"), ("legFrontNear", "legFrontNear"),
    ("legBackNear", "legBackNear"), ("breath", "mouth"),
]
BEAST_SHOWN = [s for s, _ in BEAST_SLOTS if s != "breath"]


def beast_parts(fur, belly, eye, leg_len=0.15):
    leg = lambda c: rect(0, -leg_len / 2 + 0.01, 0.04, leg_len, c, corner=0.018)
    return {
        "tail": poly([(0, 0.0), (0.12, 0.08), (0.14, 0.05), (0, -0.03)], shade(fur, 0.85)),
        "legFrontFar": leg(shade(fur, 0.75)), "legBackFar": leg(shade(fur, 0.75)),
        "legFrontNear": leg(fur), "legBackNear": leg(fur),
        "body": rect(0, 0, 0.27, 0.12, fur, corner=0.05),
        "mane": rect(0, -0.04, 0.2, 0.04, belly, corner=0.02),
        "head": poly([(0.03, -0.04), (0.03, 0.05), (-0.04, 0.06), (-0.1, 0.02), (-0.1, -0.01),
                      (-0.04, -0.04)], fur),
        "jaw": poly([(0.03, 0.0), (-0.08, -0.005), (-0.08, -0.025), (0.03, -0.03)], shade(fur, 0.8)),
        "ear": poly([(0.0, 0.05), (0.02, 0.11), (0.035, 0.045)], shade(fur, 0.7)),
        "eye": circle(-0.03, 0.025, 0.012, eye, 8),
    }


def beast_animations():
    legs = ["legFrontNear", "legBackFar", "legFrontFar", "legBackNear"]
    return {
        "idle": {"duration": 1.2, "bones": {
            "body": {"scale": size((0, 1, 1), (0.6, 1.01, 1.05), (1.2, 1, 1))},
            "neck": {"rotate": rot((0, 0), (0.6, 4), (1.2, 0))},
            "tail": {"rotate": rot((0, 0), (0.3, 15), (0.6, 0), (0.9, 15), (1.2, 0))},
        }},
        "run": {"duration": 0.4, "bones": dict({
            "body": {"translate": move((0, 0, 0), (0.1, 0, 0.025), (0.2, 0, 0), (0.3, 0, 0.025),
                                       (0.4, 0, 0)),
                     "rotate": rot((0, 3), (0.2, -3), (0.4, 3))},
            "tail": {"rotate": rot((0, 20), (0.2, 5), (0.4, 20))},
            "neck": {"rotate": rot((0, -4), (0.2, 4), (0.4, -4))},
        }, **{leg: {"rotate": rot((0, 35 * sign), (0.2, -35 * sign), (0.4, 35 * sign))}
              for leg, sign in zip(legs, [1, 1, -1, -1])})},
        # A lunging bite landing at 0.45.
        "attack1": {"duration": 0.8, "bones": {
            "body": {"translate": move((0, 0, 0), (0.3, 0.04, 0), (0.45, -0.08, 0.02), (0.8, 0, 0))},
            "neck": {"rotate": rot((0, 0), (0.3, 15), (0.45, -15), (0.8, 0))},
            "jaw": {"rotate": rot((0, 0), (0.3, 35), (0.45, 0), (0.8, 0))},
            "legFrontNear": {"rotate": rot((0, 0), (0.45, -40), (0.8, 0))},
            "legBackNear": {"rotate": rot((0, 0), (0.45, 30), (0.8, 0))},
        }},
        # A rearing claw swipe landing at 0.45.
        "attack2": {"duration": 0.8, "bones": {
            "body": {"rotate": rot((0, 0), (0.3, -20), (0.45, 5), (0.8, 0))},
            "legFrontNear": {"rotate": rot((0, 0), (0.3, 80), (0.45, -60), (0.8, 0))},
            "legFrontFar": {"rotate": rot((0, 0), (0.3, 60), (0.45, -40), (0.8, 0))},
            "jaw": {"rotate": rot((0, 0), (0.3, 25), (0.5, 0))},
        }},
        # Head up, a howl or a burst of fire breath until 0.5.
        "attack_ARCH": {"duration": 0.8, "bones": {
            "neck": {"rotate": rot((0, 0), (0.2, -30), (0.5, -20), (0.8, 0))},
            "jaw": {"rotate": rot((0, 0), (0.2, 35), (0.5, 30), (0.8, 0))},
            "body": {"translate": move((0, 0, 0), (0.2, 0.02, 0), (0.5, -0.02, 0), (0.8, 0, 0))},
        }, "slots": {"breath": {"attachment": show((0, None), (0.15, "breath"), (0.5, None))}}},
        # Collapses onto its belly, legs splayed and head down, and fades out.
        "death": {"duration": 1.5, "bones": {
            "body": {"translate": move((0, 0, 0), (0.15, 0, 0.02), (0.5, 0, -0.11)),
                     "rotate": rot((0, 0), (0.5, -6))},
            "neck": {"rotate": rot((0, 0), (0.5, 30))},
            "tail": {"rotate": rot((0, 0), (0.5, -35))},
            "legFrontNear": {"rotate": rot((0, 0), (0.5, -80))},
            "legFrontFar": {"rotate": rot((0, 0), (0.5, -70))},
            "legBackNear": {"rotate": rot((0, 0), (0.5, 80))},
            "legBackFar": {"rotate": rot((0, 0), (0.5, 70))},
        }, "slots": fade(BEAST_SHOWN, 0.6, 1.4)},
    }


def beasts():
    breath = poly([(0, 0.0), (-0.2, 0.06), (-0.24, 0.0), (-0.2, -0.06)], "#ffffff90")
    return {
        "version": 1,
        "name": "beasts",
        "bones": BEAST_BONES,
        "slots": [dict({"name": n, "bone": b}, **({"attachment": n} if n != "breath" else {}))
                  for n, b in BEAST_SLOTS],
        "skins": {
            "default": skin(shadow=rect(0, 0.005, 0.34, 0.05, "#00000055", corner=0.025),
                            breath=breath),
            "wolf": skin(**beast_parts("#7d7f86", "#c9c6bd", "#ffd23d")),
            "hellhound": skin(1.15, **merge(
                beast_parts("#2a1614", "#b8321e", "#ff8a00"),
                {"tail": poly([(0, 0.0), (0.1, 0.12), (0.08, 0.06), (0.16, 0.08), (0, -0.03)], "#ff5a1a"),
                 "mane": poly([(-0.12, 0.04), (-0.08, 0.11), (-0.04, 0.06), (0.0, 0.11), (0.04, 0.06),
                               (0.07, 0.1), (0.1, 0.04)], "#ff5a1a"),
                 "breath": poly([(0, 0.0), (-0.2, 0.07), (-0.26, 0.0), (-0.2, -0.07)], "#ff7a1acc")})),
        },
        "animations": beast_animations(),
    }


def main():
    for data in (orcs(), forest(), undead(), demons(), beasts()):
        path = os.path.join(HERE, data["name"] + ".json")
        with open(path, "w") as f:
            json.dump(data, f, indent=1)
            f.write("\n")
        print("wrote", os.path.relpath(path))


if __name__ == "__main__":
    main()
