"""Writes levels 2 to 15 (content/levels/level_NN.json) from the designs below.

Each level is a row of strips along +z (the route), joined by walks, ramps, jumps (link area 2)
or wall runs (areas 3 and 4), with a wave point near the start of each strip and the
enemies 10 to 25 units ahead, inside the aim's 30 degrees. A theme dresses every strip and
its surroundings with drawn-only pieces. Run `python3 make_levels.py [NN ...]`, then
`archery check-levels`; the script itself warns of enemies or props out of the aim, out of
reach or hidden behind solid pieces. Level 1 (Courtyard) is edited by hand.
"""
import math, os, random, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from level_kit import Level, shade, write

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..") + "/"


def T(reload, hit=None, miss=None):
    t = {"reloadTime": reload}
    if hit is not None:
        t["hitChance"] = hit
    if miss is not None:
        t["maxMissCount"] = miss
    return t


class Seg:
    """One stretch of the route: a walkable strip from z0 to z1 at height top, the wave
    point near its start and the enemies ahead."""

    def __init__(self, z0, z1, top=0.0, width=14.0, x=0.0):
        self.z0, self.z1, self.top, self.width, self.x = z0, z1, top, width, x


def build(name, theme, segs, joins, waves, jump=1.6, extra=None, seed=1):
    """segs: list of Seg; joins[i] joins segs[i] and segs[i+1]: 'walk', 'jump', 'wall3', 'wall4',
    'ramp'. waves: list of dicts (seg index, point offset, enemies, props, stage)."""
    rnd = random.Random(seed)
    L = Level(name, jump=jump)
    pal = theme["pal"]
    # surroundings first (drawn only)
    theme["surround"](L, segs, rnd)
    for i, s in enumerate(segs):
        base = theme.get("base", -1.0)
        if s.top > 0.3:
            L.plat(s.x, (s.z0 + s.z1) / 2, s.width, s.z1 - s.z0, s.top, pal["ground"], base=base)
        else:
            L.ground(s.x, (s.z0 + s.z1) / 2, s.width, s.z1 - s.z0, pal["ground"], top=s.top, th=s.top - base)
        # edge trims, so each strip reads as a built thing
        if "trim" in pal:
            for side in (-1, 1):
                L.deco(s.x + side * (s.width / 2 - 0.15), s.top, (s.z0 + s.z1) / 2, 0.3, 0.12, s.z1 - s.z0, pal["trim"])
    for i, j in enumerate(joins):
        a, b = segs[i], segs[i + 1]
        x = (a.x + b.x) / 2 if j != "walk" else a.x
        if j == "ramp":
            # the next strip starts where the ramp ends; a ramp covers the gap
            rl = (b.top - a.top) * 2.5
            rx = a.x + a.width / 2 - 2.2
            L.ramp_z(rx, a.z1 - rl, b.z0 + 0.3, a.top, b.top + 0.02, 3, pal.get("ramp", shade(pal["ground"], 0.85)))
        elif j == "jump":
            L.link((x, a.top, a.z1 - 0.9), (x, b.top, b.z0 + 0.9), 2)
            theme["gap"](L, a, b, rnd)
        elif j in ("wall3", "wall4"):
            side = -1 if j == "wall3" else 1
            wx = x + side * 2.0
            L.wall(wx + side * 0.5, (a.z1 + b.z0) / 2, 1.0, b.z0 - a.z1 + 4, 5.0, pal["wall"], base=min(a.top, b.top) - 3)
            L.link((x + side * 1.0, a.top, a.z1 - 0.9), (x + side * 1.0, b.top, b.z0 + 0.9), 3 if j == "wall3" else 4)
            theme["gap"](L, a, b, rnd)
    for w in waves:
        s = segs[w["seg"]]
        px = s.x + w.get("dx", 0)
        pz = s.z0 + w.get("at", 2.0)
        L.wave((px, s.top, pz), w.get("yaw", 0), start=w.get("start", False))
        for st in w.get("stages", []):
            # a raised stage with a ramp in front: (dx, dz, w, d, h)
            sx, sz, sw, sd, sh = st
            L.plat(px + sx, pz + sz, sw, sd, s.top + sh, pal.get("stage", shade(pal["ground"], 0.9)), base=s.top - 0.5)
            if "trim" in pal:
                L.deco(px + sx, s.top + sh, pz + sz - sd / 2 + 0.15, sw, 0.12, 0.3, pal["trim"])
            rl = sh * 2.2
            L.ramp_z(px + sx + sw / 2 - 1.4, pz + sz - sd / 2 - rl, pz + sz - sd / 2 + 0.2, s.top, s.top + sh + 0.02, 2.0,
                     pal.get("ramp", shade(pal["ground"], 0.8)))
        for e in w["enemies"]:
            kind, outfit, dx, dz = e[:4]
            opts = e[4] if len(e) > 4 else {}
            h = s.top + opts.get("h", 0)
            pos = (px + dx, h, pz + dz)
            fight = None
            if "f" in opts:
                fight = (px + opts["f"][0], h, pz + opts["f"][1])
            patrol = None
            if "p" in opts:
                patrol = [((px + q[0], h, pz + q[1]), q[2]) for q in opts["p"]]
            L.enemy(kind, pos, outfit, fight=fight, patrol=patrol, loop=opts.get("loop", False), tuning=w["tuning"])
        for pr in w.get("props", []):
            kind, dx, dz = pr[:3]
            arrow = pr[3] if len(pr) > 3 else None
            hh = pr[4] if len(pr) > 4 else 0
            if kind == "arrowBox":
                dz = max(dz, 8.5)
                dx = max(-3.2, min(3.2, dx))
            L.prop(kind, (px + dx, s.top + hh, pz + dz), arrow=arrow, yaw=rnd.choice([0, 10, 20, -15]))
    for s in segs:
        theme["dress"](L, s, rnd)
    if extra:
        extra(L)
    if "sky" in theme:
        L.sky = theme["sky"]
    return L


# ---------------------------------------------------------------- themes
def sides(L, s, f, step=6.0, off=2.5):
    z = s.z0 + 2
    while z < s.z1 - 1:
        for side in (-1, 1):
            f(s.x + side * (s.width / 2 + off), z, side)
        z += step


def market_theme():
    pal = {"ground": (0.66, 0.58, 0.46), "trim": (0.5, 0.42, 0.33), "wall": (0.78, 0.62, 0.42),
           "stage": (0.58, 0.5, 0.42), "ramp": (0.55, 0.45, 0.35)}
    walls = [(0.85, 0.72, 0.5), (0.8, 0.52, 0.38), (0.9, 0.85, 0.72), (0.72, 0.62, 0.5)]
    cloths = [(0.8, 0.2, 0.15), (0.2, 0.45, 0.7), (0.85, 0.65, 0.15), (0.3, 0.6, 0.3)]

    def surround(L, segs, rnd):
        z0, z1 = segs[0].z0 - 10, segs[-1].z1 + 20
        L.floor_deco(0, (z0 + z1) / 2, 60, z1 - z0, (0.5, 0.45, 0.38))
        z = z0 + 4
        i = 0
        while z < z1:
            for side in (-1, 1):
                w = 6 + (i % 3)
                L.house(side * 12.5, z, 7, w, 4 + (i * 7 % 3), walls[(i + (side > 0)) % 4], (0.62, 0.25, 0.18), solid=False)
            z += 8.5
            i += 1
        L.house(0, z1 + 4, 20, 6, 7, (0.88, 0.8, 0.65), (0.55, 0.22, 0.16), solid=False)

    def dress(L, s, rnd):
        z = s.z0 + 4
        i = 0
        while z < s.z1 - 3:
            for side in (-1, 1):
                L.awning(s.x + side * (s.width / 2 - 1.1), z, 2.0, 2.6, 2.3, cloths[(i + side) % 4],
                         table=(0.5, 0.36, 0.22), yaw=90)
                if i % 2 == 0:
                    L.crates(s.x + side * (s.width / 2 + 1.0), z + 2.2, n=3, size=0.7)
            z += 7
            i += 1

    def gap(L, a, b, rnd):
        L.deco(a.x, -2.0, (a.z1 + b.z0) / 2, a.width, 0.2, b.z0 - a.z1, (0.25, 0.4, 0.55))

    return {"pal": pal, "surround": surround, "dress": dress, "gap": gap}


def village_theme():
    pal = {"ground": (0.86, 0.88, 0.92), "trim": (0.6, 0.55, 0.5), "wall": (0.55, 0.45, 0.38),
           "stage": (0.62, 0.5, 0.4), "ramp": (0.55, 0.45, 0.36)}
    walls = [(0.55, 0.38, 0.28), (0.62, 0.5, 0.4), (0.5, 0.3, 0.25), (0.7, 0.62, 0.52)]

    def surround(L, segs, rnd):
        z0, z1 = segs[0].z0 - 10, segs[-1].z1 + 25
        L.floor_deco(0, (z0 + z1) / 2, 80, z1 - z0, (0.92, 0.94, 0.97))
        z = z0 + 4
        i = 0
        while z < z1:
            for side in (-1, 1):
                L.house(side * 12, z, 7, 6 + i % 2, 3.5 + (i * 5 % 3) * 0.8, walls[(i + (side > 0)) % 4], (0.93, 0.95, 0.98), solid=False)
                L.deco(side * 12 + 2, 4.5 + (i * 5 % 3) * 0.8, z, 0.7, 1.6, 0.7, (0.4, 0.35, 0.33))
            z += 9
            i += 1
        for k in range(14):
            L.pine(rnd.choice([-1, 1]) * rnd.uniform(17, 32), rnd.uniform(z0, z1), s=rnd.uniform(1.5, 2.5), leaf=(0.2, 0.35, 0.28))
        for k in range(5):
            L.deco(rnd.uniform(-45, 45), -2, z1 + rnd.uniform(8, 20), rnd.uniform(18, 28), rnd.uniform(14, 24), 10, (0.88, 0.9, 0.95), rot=(0, rnd.uniform(-20, 20), 0))

    def dress(L, s, rnd):
        z = s.z0 + 3
        i = 0
        while z < s.z1 - 2:
            side = 1 if i % 2 else -1
            L.lamp(s.x + side * (s.width / 2 - 0.6), z, base=s.top, light=(1.0, 0.85, 0.5))
            L.deco(s.x - side * (s.width / 2 - 0.8), s.top, z + 2, 1.2, 0.5, 2.0, (0.95, 0.96, 0.98))  # snow heap
            z += 7
            i += 1
        L.fence(s.x - s.width / 2 + 0.2, s.z0 + 1, s.x - s.width / 2 + 0.2, s.z1 - 1, base=s.top, color=(0.4, 0.3, 0.22))

    def gap(L, a, b, rnd):
        L.deco(a.x, -1.8, (a.z1 + b.z0) / 2, 60, 0.2, b.z0 - a.z1 + 1, (0.6, 0.78, 0.9))

    return {"pal": pal, "surround": surround, "dress": dress, "gap": gap,
            "sky": {"color": (0.58, 0.64, 0.74), "sun": (0.92, 0.94, 1.0), "ambient": (0.48, 0.5, 0.58)}}


def canyon_theme(rockc=(0.7, 0.4, 0.25), groundc=(0.78, 0.55, 0.35), night=False):
    pal = {"ground": groundc, "wall": shade(rockc, 0.9), "stage": shade(rockc, 1.05), "ramp": shade(groundc, 0.85)}

    def surround(L, segs, rnd):
        z0, z1 = segs[0].z0 - 10, segs[-1].z1 + 25
        L.floor_deco(0, (z0 + z1) / 2, 70, z1 - z0, shade(groundc, 0.85), top=-3.0)
        z = z0
        while z < z1:
            for side in (-1, 1):
                h = rnd.uniform(7, 14)
                w = rnd.uniform(5, 9)
                L.deco(side * rnd.uniform(13, 16), -3, z, w, h + 3, rnd.uniform(6, 10), shade(rockc, rnd.uniform(0.8, 1.1)), rot=(0, rnd.uniform(-15, 15), 0))
                L.deco(side * rnd.uniform(12, 14), h - 1, z + 2, w * 0.7, 2.5, 5, shade(rockc, 1.15), rot=(0, rnd.uniform(-20, 20), 0))
            z += rnd.uniform(6, 9)
        for k in range(4):
            L.deco(rnd.uniform(-20, 20), -3, z1 + 5 + k * 4, rnd.uniform(8, 14), rnd.uniform(10, 18), 6, shade(rockc, 0.75 + 0.05 * k))

    def dress(L, s, rnd):
        for k in range(3):
            side = rnd.choice([-1, 1])
            L.rock(s.x + side * (s.width / 2 - 0.6), rnd.uniform(s.z0 + 1, s.z1 - 1), rnd.uniform(0.6, 1.0), shade(rockc, 1.1), base=s.top)
        L.deco(s.x - s.width / 2 - 0.5, -3, (s.z0 + s.z1) / 2, 1.2, s.top + 3 + 0.6, s.z1 - s.z0, shade(rockc, 0.8))
        L.deco(s.x + s.width / 2 + 0.5, -3, (s.z0 + s.z1) / 2, 1.2, s.top + 3 + 0.6, s.z1 - s.z0, shade(rockc, 0.8))

    def gap(L, a, b, rnd):
        L.deco(a.x, -3.2, (a.z1 + b.z0) / 2, a.width + 2, 0.3, b.z0 - a.z1, (0.2, 0.35, 0.5) if not night else (0.1, 0.15, 0.25))

    return {"pal": pal, "surround": surround, "dress": dress, "gap": gap, "base": -3.0}


def harbour_theme(dusk=False):
    wood = (0.55, 0.4, 0.26) if not dusk else (0.4, 0.3, 0.22)
    water = (0.18, 0.42, 0.6) if not dusk else (0.12, 0.2, 0.35)
    pal = {"ground": wood, "trim": shade(wood, 0.7), "wall": (0.5, 0.42, 0.35) if not dusk else (0.35, 0.3, 0.3),
           "stage": shade(wood, 1.1), "ramp": shade(wood, 0.9)}
    sheds = [(0.6, 0.3, 0.25), (0.45, 0.5, 0.55), (0.7, 0.62, 0.45)] if not dusk else [(0.4, 0.25, 0.25), (0.3, 0.33, 0.4), (0.45, 0.4, 0.35)]

    def ship(L, x, z, s, hull, sail):
        L.deco(x, -1.2, z, 3 * s, 1.6 * s, 9 * s, hull)
        L.deco(x, -1.2 + 1.6 * s, z, 3.2 * s, 0.2 * s, 9.2 * s, shade(hull, 1.3))
        L.deco(x, -1.2 + 1.6 * s, z - 3.2 * s, 2.6 * s, 1.0 * s, 2.4 * s, shade(hull, 1.15))
        L.deco(x, 0, z + 0.5, 0.2 * s, 8 * s, 0.2 * s, (0.3, 0.22, 0.15))
        L.deco(x, 2.0 * s, z + 0.5, 0.08, 4.5 * s, 3.5 * s, sail)

    def surround(L, segs, rnd):
        z0, z1 = segs[0].z0 - 15, segs[-1].z1 + 40
        L.floor_deco(0, (z0 + z1) / 2, 120, z1 - z0, water, top=-1.0)
        z = z0 + 6
        i = 0
        while z < z1 - 20:
            L.house(-15, z, 8, 7, 5 + i % 2 * 2, sheds[i % 3], shade(sheds[(i + 1) % 3], 0.7), solid=False)
            if i % 2 == 0:
                ship(L, 14 + rnd.uniform(0, 3), z + 3, 1.0, (0.35, 0.22, 0.14) if not dusk else (0.25, 0.16, 0.1),
                     (0.92, 0.9, 0.82) if not dusk else (0.7, 0.6, 0.55))
            z += 11
            i += 1
        L.deco(-15, -1, (z0 + z1) / 2, 12, 1.0, z1 - z0, shade(wood, 0.8))
        L.deco(0, -1, z1 - 5, 80, 6, 3, (0.45, 0.45, 0.48) if not dusk else (0.25, 0.25, 0.3))  # breakwater
        L.deco(20, -1, z1 - 8, 3, 10, 3, (0.9, 0.9, 0.85))  # lighthouse
        L.deco(20, 9, z1 - 8, 3.6, 1.5, 3.6, (1.0, 0.8, 0.35))

    def dress(L, s, rnd):
        # piles under the pier, bollards and cargo
        for z in range(int(s.z0) + 1, int(s.z1), 4):
            for side in (-1, 1):
                L.deco(s.x + side * (s.width / 2 - 0.3), -1.5, z, 0.4, s.top + 1.5 + 0.6, 0.4, shade(wood, 0.6))
        for k in range(2):
            side = (-1) ** k
            L.crates(s.x + side * (s.width / 2 - 1.2), rnd.uniform(s.z0 + 2, s.z1 - 2), base=s.top, n=3, size=0.8, yaw=rnd.uniform(-20, 20))
        if dusk:
            for z in (s.z0 + 3, (s.z0 + s.z1) / 2 + 2):
                L.lamp(s.x - s.width / 2 + 0.5, z, base=s.top)
                L.lamp(s.x + s.width / 2 - 0.5, z + 3, base=s.top)

    def gap(L, a, b, rnd):
        pass

    return {"pal": pal, "surround": surround, "dress": dress, "gap": gap}


def roof_theme():
    pal = {"ground": (0.62, 0.3, 0.22), "trim": (0.45, 0.2, 0.16), "wall": (0.75, 0.68, 0.56),
           "stage": (0.5, 0.45, 0.42), "ramp": (0.48, 0.4, 0.34)}
    walls = [(0.85, 0.78, 0.62), (0.75, 0.6, 0.45), (0.8, 0.72, 0.68)]

    def surround(L, segs, rnd):
        z0, z1 = segs[0].z0 - 10, segs[-1].z1 + 30
        L.floor_deco(0, (z0 + z1) / 2, 80, z1 - z0, (0.42, 0.4, 0.38), top=-6)
        for s in segs:
            # the building under each roof
            L.deco(s.x, -6, (s.z0 + s.z1) / 2, s.width - 0.4, s.top + 6 - 0.5, s.z1 - s.z0 - 0.4, walls[int(s.z0) % 3])
            for k in range(int((s.z1 - s.z0) // 2.5)):
                for fl in range(2):
                    L.deco(s.x - s.width / 2 + 0.1, -4.5 + fl * 2.6 + s.top * 0.3, s.z0 + 1.2 + k * 2.5, 0.1, 1.1, 0.8, (0.25, 0.25, 0.3))
                    L.deco(s.x + s.width / 2 - 0.1, -4.5 + fl * 2.6 + s.top * 0.3, s.z0 + 1.2 + k * 2.5, 0.1, 1.1, 0.8, (0.25, 0.25, 0.3))
        z = z0
        i = 0
        while z < z1:
            for side in (-1, 1):
                h = rnd.uniform(2, 7)
                L.house(side * rnd.uniform(14, 18), z, rnd.uniform(6, 9), rnd.uniform(6, 9), h + 6, walls[i % 3], (0.6, 0.28, 0.2), base=-6, solid=False)
            z += 9
            i += 1
        L.deco(0, -6, z1 + 2, 6, 22, 6, (0.8, 0.75, 0.65))  # a bell tower far ahead
        L.deco(0, 16, z1 + 2, 7, 1, 7, (0.55, 0.25, 0.18))
        L.deco(0, 17, z1 + 2, 4, 3, 4, (0.5, 0.22, 0.16))

    def dress(L, s, rnd):
        for k in range(2):
            cx = s.x + rnd.choice([-1, 1]) * (s.width / 2 - 1.0)
            cz = rnd.uniform(s.z0 + 1.5, s.z1 - 1.5)
            L.deco(cx, s.top, cz, 0.8, 1.6, 0.8, (0.55, 0.5, 0.48))  # chimney
            L.deco(cx, s.top + 1.6, cz, 1.0, 0.2, 1.0, (0.4, 0.36, 0.34))
        for side in (-1, 1):
            L.deco(s.x + side * (s.width / 2 - 0.1), s.top, (s.z0 + s.z1) / 2, 0.2, 0.5, s.z1 - s.z0, (0.7, 0.65, 0.6))
        # washing lines
        L.deco(s.x + s.width / 2 - 2, s.top, s.z0 + 1, 0.1, 1.8, 0.1, (0.3, 0.25, 0.2))
        L.deco(s.x + s.width / 2 - 2, s.top + 1.2, s.z0 + 1.6, 0.05, 0.6, 0.8, (0.9, 0.9, 0.95))

    def gap(L, a, b, rnd):
        L.deco(a.x, -6, (a.z1 + b.z0) / 2, a.width + 6, 0.3, b.z0 - a.z1, (0.3, 0.3, 0.32))

    return {"pal": pal, "surround": surround, "dress": dress, "gap": gap, "base": -6}


def fort_theme(stone=(0.62, 0.6, 0.55), grass=(0.42, 0.52, 0.3), snow=False):
    groundc = (0.9, 0.92, 0.95) if snow else (0.55, 0.5, 0.42)
    pal = {"ground": groundc, "trim": shade(stone, 0.8), "wall": stone, "stage": shade(stone, 0.95), "ramp": shade(stone, 0.85)}

    def surround(L, segs, rnd):
        z0, z1 = segs[0].z0 - 10, segs[-1].z1 + 30
        L.floor_deco(0, (z0 + z1) / 2, 90, z1 - z0, (0.85, 0.88, 0.92) if snow else grass)
        for side in (-1, 1):
            L.deco(side * 11, 0, (z0 + z1) / 2, 1.5, 5, z1 - z0 - 20, stone)
            z = z0 + 10
            while z < z1 - 10:
                L.deco(side * 11, 5, z, 1.6, 0.8, 1.0, shade(stone, 1.1))  # crenels
                z += 2
            for z in range(int(z0) + 12, int(z1) - 10, 24):
                L.deco(side * 11, 0, z, 4, 8, 4, shade(stone, 0.92))  # towers
                L.deco(side * 11, 8, z, 4.6, 0.6, 4.6, shade(stone, 1.05))
                L.banner(side * 11 - side * 2.2, z, 8.6, 2.8, (0.7, 0.15, 0.12) if side > 0 else (0.15, 0.25, 0.6))
        L.deco(0, 0, z1 - 6, 24, 10, 4, shade(stone, 0.9))  # keep
        L.deco(0, 10, z1 - 6, 8, 5, 4, shade(stone, 0.95))
        L.deco(0, 0, z1 - 8.05, 3, 4, 0.1, (0.25, 0.18, 0.12))  # gate
        for k in range(6):
            L.pine(rnd.choice([-1, 1]) * rnd.uniform(15, 30), rnd.uniform(z0, z1), s=rnd.uniform(1.2, 2.0),
                   leaf=(0.85, 0.9, 0.95) if snow else (0.15, 0.33, 0.2))

    def dress(L, s, rnd):
        for side in (-1, 1):
            for k in range(2):
                z = rnd.uniform(s.z0 + 2, s.z1 - 2)
                if rnd.random() < 0.5:
                    L.pillar(s.x + side * (s.width / 2 - 0.6), z, 2.2, shade(stone, 1.05), base=s.top, solid=False)
                else:
                    L.crates(s.x + side * (s.width / 2 - 1.0), z, base=s.top, n=3, size=0.75)
        L.deco(s.x, s.top, (s.z0 + s.z1) / 2, 2.0, 0.02, s.z1 - s.z0, shade(groundc, 0.92))

    def gap(L, a, b, rnd):
        L.deco(a.x, -2.5, (a.z1 + b.z0) / 2, a.width + 2, 0.2, b.z0 - a.z1, (0.2, 0.35, 0.45) if not snow else (0.6, 0.75, 0.85))

    return {"pal": pal, "surround": surround, "dress": dress, "gap": gap}


def forest_theme(grass=(0.38, 0.55, 0.28), leaf=(0.2, 0.42, 0.18), desert=False):
    groundc = (0.85, 0.72, 0.5) if desert else (0.5, 0.42, 0.3)
    pal = {"ground": groundc, "wall": (0.45, 0.35, 0.25), "stage": (0.5, 0.38, 0.25), "ramp": (0.45, 0.34, 0.22)}

    def surround(L, segs, rnd):
        z0, z1 = segs[0].z0 - 10, segs[-1].z1 + 30
        L.floor_deco(0, (z0 + z1) / 2, 90, z1 - z0, (0.9, 0.78, 0.55) if desert else grass)
        z = z0
        while z < z1:
            for side in (-1, 1):
                x = side * rnd.uniform(10, 20)
                if desert:
                    L.palm(x, z + rnd.uniform(-2, 2), s=rnd.uniform(0.9, 1.3))
                else:
                    (L.tree if rnd.random() < 0.5 else L.pine)(x, z + rnd.uniform(-2, 2), s=rnd.uniform(1.2, 2.0), leaf=shade(leaf, rnd.uniform(0.85, 1.15)))
            z += rnd.uniform(4, 6)
        if desert:
            for k in range(5):
                L.deco(rnd.uniform(-40, 40), -2, z1 + rnd.uniform(0, 10), rnd.uniform(15, 25), rnd.uniform(4, 8), 10, (0.85, 0.68, 0.45), rot=(0, rnd.uniform(-20, 20), 0))
        else:
            # wooded hills behind the camp, darker toward the front
            for k in range(7):
                x = -42 + k * 14 + rnd.uniform(-3, 3)
                h = rnd.uniform(6, 11)
                L.deco(x, -2, z1 + 14 + rnd.uniform(0, 6), rnd.uniform(16, 22), h, 12, (0.3, 0.42, 0.3), rot=(0, rnd.uniform(-20, 20), 0))
                L.deco(x + 4, -2, z1 + 4 + rnd.uniform(0, 4), rnd.uniform(10, 14), h * 0.55, 8, (0.24, 0.38, 0.22), rot=(0, rnd.uniform(-20, 20), 0))

    def dress(L, s, rnd):
        for side in (-1, 1):
            z = rnd.uniform(s.z0 + 3, s.z1 - 6)
            if desert:
                # adobe hut with a flat roof
                L.flat_roof_house(s.x + side * (s.width / 2 + 3), z, 4, 4, 2.8, (0.82, 0.62, 0.42), (0.6, 0.45, 0.3))
            else:
                # a tent
                L.deco(s.x + side * (s.width / 2 + 2.5), s.top, z, 3, 1.2, 3.2, (0.7, 0.62, 0.45), rot=(0, 0, 45))
            L.fence(s.x + side * (s.width / 2 - 0.3), s.z0 + 1, s.x + side * (s.width / 2 - 0.3), s.z1 - 1, base=s.top)
        for k in range(2):
            L.rock(s.x + rnd.choice([-1, 1]) * (s.width / 2 - 1.2), rnd.uniform(s.z0 + 2, s.z1 - 2), 0.5, (0.5, 0.5, 0.48), base=s.top)

    def gap(L, a, b, rnd):
        L.deco(a.x, -1.5, (a.z1 + b.z0) / 2, 60, 0.2, b.z0 - a.z1 + 1, (0.2, 0.45, 0.6))

    return {"pal": pal, "surround": surround, "dress": dress, "gap": gap}


def ruins_theme():
    stone = (0.7, 0.68, 0.58)
    pal = {"ground": (0.6, 0.58, 0.48), "trim": (0.5, 0.48, 0.4), "wall": stone, "stage": (0.66, 0.62, 0.5), "ramp": (0.55, 0.52, 0.44)}

    def surround(L, segs, rnd):
        z0, z1 = segs[0].z0 - 10, segs[-1].z1 + 30
        L.floor_deco(0, (z0 + z1) / 2, 90, z1 - z0, (0.3, 0.5, 0.25))
        z = z0
        while z < z1:
            for side in (-1, 1):
                L.tree(side * rnd.uniform(11, 22), z, s=rnd.uniform(1.4, 2.2), leaf=(0.15, rnd.uniform(0.4, 0.5), 0.15))
            z += rnd.uniform(4, 7)
        # a stepped temple far ahead
        for k in range(5):
            L.deco(0, -0.5 + k * 2.5, z1 + 6, 26 - k * 4.5, 2.5, 16 - k * 2.5, shade(stone, 0.85 + k * 0.04))

    def dress(L, s, rnd):
        for side in (-1, 1):
            z = s.z0 + 2
            while z < s.z1 - 1:
                h = rnd.choice([3.5, 3.5, 1.4, 2.4])
                L.pillar(s.x + side * (s.width / 2 - 0.7), z, h, stone, base=s.top, solid=False)
                z += 5
            L.deco(s.x + side * (s.width / 2 + 1), s.top, rnd.uniform(s.z0, s.z1), 1.2, 0.6, 2.5, shade(stone, 0.9), rot=(0, 30, 10))
        # vines
        L.deco(s.x - s.width / 2 + 0.4, s.top, (s.z0 + s.z1) / 2, 0.2, 0.15, s.z1 - s.z0 - 2, (0.2, 0.5, 0.2))

    def gap(L, a, b, rnd):
        L.deco(a.x, -2.0, (a.z1 + b.z0) / 2, a.width + 4, 0.2, b.z0 - a.z1, (0.15, 0.35, 0.3))

    return {"pal": pal, "surround": surround, "dress": dress, "gap": gap}


def mine_theme():
    pal = {"ground": (0.42, 0.34, 0.26), "wall": (0.35, 0.3, 0.27), "stage": (0.45, 0.36, 0.26), "ramp": (0.4, 0.32, 0.24), "trim": (0.3, 0.24, 0.18)}
    rockc = (0.45, 0.38, 0.33)

    def surround(L, segs, rnd):
        canyon_theme(rockc, pal["ground"])["surround"](L, segs, rnd)

    def dress(L, s, rnd):
        # rails and timber frames
        for dx in (-0.6, 0.6):
            L.deco(s.x + s.width / 2 - 3 + dx, s.top, (s.z0 + s.z1) / 2, 0.1, 0.12, s.z1 - s.z0, (0.5, 0.5, 0.55))
        for z in range(int(s.z0) + 1, int(s.z1), 1):
            L.deco(s.x + s.width / 2 - 3, s.top, z, 1.8, 0.06, 0.25, (0.35, 0.25, 0.15))
        for z in range(int(s.z0) + 3, int(s.z1) - 2, 8):
            for side in (-1, 1):
                L.deco(s.x + side * (s.width / 2 - 0.3), s.top, z, 0.4, 4, 0.4, (0.45, 0.32, 0.18))
            L.deco(s.x, s.top + 4, z, s.width, 0.4, 0.4, (0.45, 0.32, 0.18))
            L.lamp(s.x - s.width / 2 + 0.8, z + 1, base=s.top, light=(1.0, 0.75, 0.3))
        L.deco(s.x + s.width / 2 - 3, s.top + 0.15, rnd.uniform(s.z0 + 3, s.z1 - 3), 1.4, 1.0, 2.2, (0.3, 0.3, 0.32))  # cart

    def gap(L, a, b, rnd):
        L.deco(a.x, -3.2, (a.z1 + b.z0) / 2, a.width + 2, 0.3, b.z0 - a.z1, (0.1, 0.08, 0.06))

    return {"pal": pal, "surround": surround, "dress": dress, "gap": gap}


def castle_theme():
    t = fort_theme(stone=(0.55, 0.55, 0.6), grass=(0.35, 0.45, 0.3))
    t["pal"]["ground"] = (0.5, 0.5, 0.55)
    fort_dress = t["dress"]

    def dress(L, s, rnd):
        # the rampart walk: crenellated parapets on both edges and torches between them
        fort_dress(L, s, rnd)
        if s.top < 0.5:
            return
        for side in (-1, 1):
            x = s.x + side * (s.width / 2 - 0.25)
            L.deco(x, -1.0, (s.z0 + s.z1) / 2, 0.5, s.top + 1.0 + 0.5, s.z1 - s.z0, (0.5, 0.5, 0.56))
            z = s.z0 + 0.5
            while z < s.z1:
                L.deco(x, s.top + 0.5, z, 0.5, 0.6, 0.8, (0.56, 0.56, 0.62))
                z += 1.6
        for z in (s.z0 + 4, s.z1 - 4):
            L.lamp(s.x - s.width / 2 + 0.9, z, base=s.top, light=(1.0, 0.7, 0.3))
    t["dress"] = dress
    return t


# ---------------------------------------------------------------- levels
G, A = "gunman", "archer"


def level_02():
    segs = [Seg(-4, 22), Seg(22, 48)]
    waves = [
        {"seg": 0, "at": 4, "tuning": T(2.2), "enemies": [
            (G, "none", -2, 13), (A, "none", 3, 15)],
         "props": [("crate", -4, 12), ("barrel", 4.5, 11)]},
        {"seg": 1, "at": 2, "tuning": T(2.2), "stages": [(0, 17, 10, 5, 0.9)], "enemies": [
            (G, "light", -3, 12, {"p": [(-3, 12, 1.5), (1, 13, 1.0)]}), (G, "none", 3, 11),
            (A, "light", 0, 17, {"h": 0.9})],
         "props": [("dynamite", 1, 11), ("arrowBox", -4, 6, "fire")]},
    ]
    return build("Market Square", market_theme(), segs, ["walk"], waves, seed=2)


def level_03():
    segs = [Seg(-4, 21), Seg(25, 47), Seg(47, 72, top=2.0)]
    waves = [
        {"seg": 0, "at": 4, "tuning": T(2.1), "enemies": [
            (G, "none", -2, 12), (A, "none", 2, 14), (G, "none", 4, 11)],
         "props": [("dynamite", 2.5, 12), ("barrel", -4, 12)]},
        {"seg": 1, "at": 1.5, "tuning": T(2.1), "enemies": [
            (A, "light", -3, 14), (G, "none", 2, 12), (G, "light", 0, 17)],
         "props": [("crate", 3.5, 13), ("arrowBox", -3, 5, "freeze")]},
        {"seg": 2, "at": 3, "tuning": T(2.0), "stages": [(0, 16, 10, 5, 1.0)], "enemies": [
            (A, "none", -2, 16, {"h": 1.0}), (G, "light", 3, 12), (G, "none", -3, 11)],
         "props": [("dynamite", -1.5, 11.5), ("barrel", 4.5, 14)]},
    ]
    return build("Red Canyon", canyon_theme(), segs, ["jump", "ramp"], waves, jump=1.8, seed=3)


def level_04():
    segs = [Seg(-4, 20, width=10), Seg(26, 48, width=10), Seg(48, 74, width=12)]
    waves = [
        {"seg": 0, "at": 4, "tuning": T(2.0), "enemies": [
            (G, "none", -2, 12), (G, "light", 2, 14), (A, "none", 0, 16)],
         "props": [("crate", -3.5, 11), ("barrel", 3.5, 12)]},
        {"seg": 1, "at": 1.5, "tuning": T(2.0), "enemies": [
            (A, "light", -2, 13), (G, "none", 2.5, 12, {"p": [(2.5, 12, 1.0), (-1, 16, 1.5)]}), (G, "light", 0, 17)],
         "props": [("arrowBox", 3, 6, "freeze"), ("dynamite", 0.5, 13)]},
        {"seg": 2, "at": 2, "tuning": T(1.9), "stages": [(0, 18.5, 8, 4, 1.0)], "enemies": [
            (G, "none", -3, 12), (A, "light", 3, 14), (G, "light", -1, 15), (A, "none", 1.5, 18.5, {"h": 1.0})],
         "props": [("barrel", -4.5, 13), ("crate", 4.5, 16), ("dynamite", -2, 12.5)]},
    ]
    return build("Harbour", harbour_theme(), segs, ["wall3", "walk"], waves, seed=4)


def level_05():
    segs = [Seg(-4, 20, top=0.0, width=12), Seg(24, 46, top=1.5, width=12), Seg(50, 72, top=3.0, width=12)]
    waves = [
        {"seg": 0, "at": 4, "tuning": T(2.0), "enemies": [
            (G, "none", -2, 12), (A, "light", 3, 14), (G, "none", 1, 16)],
         "props": [("dynamite", 0, 13), ("crate", -4, 14)]},
        {"seg": 1, "at": 1.5, "tuning": T(1.9), "enemies": [
            (A, "none", -3, 13), (G, "light", 2, 12, {"p": [(2, 12, 1.0), (4, 17, 1.0)], "loop": False}),
            (G, "none", 0, 17), (A, "light", -1, 15)],
         "props": [("arrowBox", -4, 6, "fire"), ("barrel", 4, 13)]},
        {"seg": 2, "at": 1.5, "tuning": T(1.8), "stages": [(0, 17, 10, 4, 1.2)], "enemies": [
            (G, "light", -3, 12), (G, "none", 3, 12.5), (A, "heavy", 0, 17, {"h": 1.2}), (A, "none", 3, 16.5, {"h": 1.2})],
         "props": [("dynamite", 2, 12), ("arrowBox", -4, 5, "explosive"), ("crate", -4.5, 14)]},
    ]
    return build("Rooftops", roof_theme(), segs, ["jump", "jump"], waves, jump=1.8, seed=5)


def level_06():
    segs = [Seg(-4, 24), Seg(28, 52), Seg(52, 78)]
    waves = [
        {"seg": 0, "at": 4, "tuning": T(1.9), "enemies": [
            (G, "light", -3, 13), (A, "none", 2, 15), (G, "none", 4, 12)],
         "props": [("crate", -4.5, 11), ("dynamite", 3, 13)]},
        {"seg": 1, "at": 1.5, "tuning": T(1.9), "stages": [(0, 16, 9, 4, 1.5)], "enemies": [
            (A, "light", -2.5, 16, {"h": 1.5}), (A, "light", 2.5, 16, {"h": 1.5}), (G, "heavy", 0, 11), (G, "none", -3, 12)],
         "props": [("arrowBox", 3, 5, "explosive"), ("barrel", 4, 11)]},
        {"seg": 2, "at": 2, "tuning": T(1.8), "enemies": [
            (G, "light", -2, 12, {"p": [(-2, 12, 1.0), (-4, 16, 1.0)]}), (G, "light", 3, 13), (A, "none", 0, 17), (G, "none", 4, 16)],
         "props": [("dynamite", 1.5, 12.5), ("crate", -4, 13.5), ("barrel", 5, 14)]},
    ]
    return build("Old Fort", fort_theme(), segs, ["jump", "walk"], waves, seed=6)


def level_07():
    segs = [Seg(-4, 20, width=10), Seg(20, 44, width=10), Seg(50, 76, width=12)]
    waves = [
        {"seg": 0, "at": 4, "tuning": T(1.9), "enemies": [
            (G, "none", -2, 12), (G, "light", 2, 13), (A, "none", 0, 16), (A, "light", 3, 15)],
         "props": [("barrel", -3.5, 12), ("dynamite", 1, 13)]},
        {"seg": 1, "at": 2, "tuning": T(1.8), "enemies": [
            (G, "light", -2, 12), (A, "none", 2, 13, {"p": [(2, 13, 1.0), (-1, 17, 1.0)], "loop": False}),
            (G, "none", 3, 16), (A, "heavy", -1, 18)],
         "props": [("arrowBox", 3.5, 5, "fire"), ("crate", -3.5, 14)]},
        {"seg": 2, "at": 1.5, "tuning": T(1.8), "stages": [(0, 17, 10, 4, 1.2)], "enemies": [
            (G, "none", -3, 12), (G, "light", 3, 12), (A, "light", -2, 17, {"h": 1.2}), (A, "none", 2, 17, {"h": 1.2})],
         "props": [("dynamite", 0, 12), ("barrel", -4.5, 14), ("arrowBox", 4, 5, "freeze")]},
    ]
    return build("Docks at Dusk", harbour_theme(dusk=True), segs, ["walk", "wall4"], waves, seed=7)


def level_08():
    segs = [Seg(-4, 22), Seg(22, 48), Seg(52, 78)]
    waves = [
        {"seg": 0, "at": 4, "tuning": T(1.8), "enemies": [
            (G, "none", -3, 12), (G, "light", 1, 13), (A, "none", 3, 16), (A, "none", -1, 17)],
         "props": [("dynamite", -1, 12.5), ("crate", 4, 12)]},
        {"seg": 1, "at": 2, "tuning": T(1.8), "enemies": [
            (G, "light", -3, 12, {"p": [(-3, 12, 1.0), (0, 15, 1.0), (-3, 17, 1.0)], "loop": True}),
            (A, "light", 3, 13), (G, "none", 0, 17), (A, "heavy", 2, 18)],
         "props": [("arrowBox", -3.5, 5, "explosive"), ("barrel", 4.5, 14)]},
        {"seg": 2, "at": 1.5, "tuning": T(1.7), "stages": [(0, 17, 12, 4, 1.2)], "enemies": [
            (G, "none", -3, 12), (G, "light", 3, 12), (A, "light", -3, 17, {"h": 1.2}), (A, "none", 3, 17, {"h": 1.2}),
            (G, "heavy", 0, 14)],
         "props": [("dynamite", 0.5, 12), ("crate", -4.5, 14), ("barrel", 4.5, 15)]},
    ]
    return build("Desert Outpost", forest_theme(desert=True), segs, ["walk", "jump"], waves, seed=8)


def level_09():
    segs = [Seg(-4, 21), Seg(25, 48), Seg(48, 76)]
    waves = [
        {"seg": 0, "at": 4, "tuning": T(1.8), "enemies": [
            (G, "none", -2, 12), (A, "light", 2, 14), (G, "light", 4, 12), (A, "none", -3, 15)],
         "props": [("dynamite", 1, 12.5), ("barrel", -4.5, 12)]},
        {"seg": 1, "at": 1.5, "tuning": T(1.7), "enemies": [
            (G, "light", -3, 12), (A, "none", 2, 13, {"p": [(2, 13, 1.0), (4, 17, 1.5)]}), (G, "none", 0, 17),
            (A, "heavy", -2, 18), (G, "none", 3, 12)],
         "props": [("arrowBox", -3.5, 5, "fire"), ("crate", 4.5, 15)]},
        {"seg": 2, "at": 2, "tuning": T(1.7), "stages": [(0, 17, 12, 4, 1.2)], "enemies": [
            (G, "light", -3, 12), (G, "none", 3, 12.5), (A, "light", -2, 17, {"h": 1.2}), (A, "light", 2, 17, {"h": 1.2}),
            (G, "heavy", 0, 14)],
         "props": [("dynamite", -1.5, 12.5), ("barrel", 4.5, 14), ("arrowBox", 4, 5, "freeze")]},
    ]
    return build("Forest Camp", forest_theme(), segs, ["jump", "walk"], waves, seed=9)


def level_10():
    segs = [Seg(-4, 21, width=10), Seg(27, 50, width=10), Seg(50, 78, top=2.0, width=12)]
    waves = [
        {"seg": 0, "at": 4, "tuning": T(1.8), "enemies": [
            (G, "light", -2, 12), (A, "none", 2, 14), (G, "none", 3, 12), (A, "light", -1, 16)],
         "props": [("dynamite", 0.5, 12.5), ("arrowBox", -3, 5, "freeze")]},
        {"seg": 1, "at": 1.5, "tuning": T(1.7), "enemies": [
            (G, "light", -2, 12, {"p": [(-2, 12, 1.0), (2, 14, 1.0)]}), (A, "light", 2, 13), (G, "none", 0, 17),
            (A, "heavy", -2, 18), (G, "none", 3, 16)],
         "props": [("crate", -3.5, 14), ("barrel", 3.5, 11)]},
        {"seg": 2, "at": 3, "tuning": T(1.7), "stages": [(0, 16, 10, 4, 1.3)], "enemies": [
            (G, "heavy", -3, 11), (G, "light", 3, 12), (A, "light", -2, 16, {"h": 1.3}), (A, "none", 2, 16, {"h": 1.3}),
            (G, "none", 0, 12)],
         "props": [("dynamite", 1.5, 11.5), ("arrowBox", -4, 4, "explosive"), ("barrel", 4.5, 14)]},
    ]
    t = canyon_theme(rockc=(0.62, 0.66, 0.72), groundc=(0.9, 0.92, 0.96))
    t["sky"] = {"color": (0.5, 0.66, 0.86), "sun": (0.95, 0.97, 1.0), "ambient": (0.45, 0.5, 0.6)}
    old_dress = t["dress"]

    def dress(L, s, rnd):
        old_dress(L, s, rnd)
        for side in (-1, 1):
            for k in range(2):
                L.pine(s.x + side * rnd.uniform(s.width / 2 + 1.5, s.width / 2 + 4), rnd.uniform(s.z0 + 2, s.z1 - 2), base=s.top + 0.6, s=rnd.uniform(1.0, 1.5), leaf=(0.18, 0.34, 0.26))
            L.deco(s.x + side * (s.width / 2 + 0.5), s.top + 0.6, (s.z0 + s.z1) / 2, 1.4, 0.25, s.z1 - s.z0, (0.96, 0.97, 1.0))
    t["dress"] = dress
    return build("Frozen Pass", t, segs, ["wall3", "ramp"], waves, jump=1.8, seed=10)


def level_11():
    segs = [Seg(-4, 21), Seg(25, 46), Seg(46, 71), Seg(75, 100)]
    waves = [
        {"seg": 0, "at": 4, "tuning": T(1.8), "enemies": [
            (G, "none", -2, 12), (G, "light", 2, 12.5), (A, "none", -1, 16), (A, "light", 3, 15)],
         "props": [("dynamite", 0, 12.5), ("barrel", -4, 11)]},
        {"seg": 1, "at": 1.5, "tuning": T(1.7), "enemies": [
            (G, "light", -3, 12), (A, "none", 2, 13), (G, "none", 0, 16), (A, "heavy", 3, 16)],
         "props": [("arrowBox", -3, 5, "explosive"), ("crate", 4.5, 12)]},
        {"seg": 2, "at": 2, "tuning": T(1.7), "enemies": [
            (G, "none", -3, 12), (G, "light", 3, 12, {"p": [(3, 12, 1.0), (0, 15, 1.0)]}), (A, "light", -1, 17),
            (A, "none", 2, 18), (G, "heavy", 0, 13)],
         "props": [("dynamite", -1.5, 12), ("barrel", 4.5, 15)]},
        {"seg": 3, "at": 1.5, "tuning": T(1.6), "stages": [(0, 17, 12, 4, 1.3)], "enemies": [
            (G, "light", -3, 12), (G, "none", 3, 12), (A, "light", -3, 17, {"h": 1.3}), (A, "heavy", 3, 17, {"h": 1.3}),
            (G, "none", 0, 14)],
         "props": [("dynamite", 1.5, 12.5), ("arrowBox", 4, 5, "fire"), ("crate", -4.5, 15)]},
    ]
    return build("Copper Mine", mine_theme(), segs, ["jump", "walk", "wall4"], waves, jump=1.8, seed=11)


def level_12():
    segs = [Seg(-4, 22), Seg(22, 46), Seg(50, 74), Seg(74, 100, top=2.0)]
    waves = [
        {"seg": 0, "at": 4, "tuning": T(1.7), "enemies": [
            (G, "light", -2, 12), (A, "none", 2, 14), (G, "none", 4, 12), (A, "light", -3, 16)],
         "props": [("dynamite", 1, 12.5), ("crate", -4.5, 12)]},
        {"seg": 1, "at": 2, "tuning": T(1.7), "enemies": [
            (G, "none", -3, 12, {"p": [(-3, 12, 1.0), (-1, 16, 1.0)]}), (A, "light", 2, 13), (G, "light", 0, 17),
            (A, "heavy", -2, 18), (G, "none", 4, 14)],
         "props": [("arrowBox", 3.5, 5, "fire"), ("barrel", -4.5, 14)]},
        {"seg": 2, "at": 1.5, "tuning": T(1.6), "enemies": [
            (G, "heavy", -2, 12), (A, "none", 2, 13), (G, "light", 4, 16), (A, "light", -3, 17), (G, "none", 0, 16)],
         "props": [("dynamite", 0, 12.5), ("arrowBox", -4, 5, "freeze"), ("crate", 4.5, 12)]},
        {"seg": 3, "at": 3, "tuning": T(1.6), "stages": [(0, 16, 12, 4, 1.3)], "enemies": [
            (G, "light", -3, 11), (G, "none", 3, 11), (A, "light", -3, 16, {"h": 1.3}), (A, "heavy", 3, 16, {"h": 1.3}),
            (G, "heavy", 0, 13)],
         "props": [("dynamite", -1.5, 11.5), ("arrowBox", 4, 4, "explosive"), ("barrel", 4.5, 13)]},
    ]
    return build("Temple Ruins", ruins_theme(), segs, ["walk", "jump", "ramp"], waves, jump=1.8, seed=12)


def level_13():
    segs = [Seg(-4, 22), Seg(26, 50), Seg(50, 74), Seg(78, 104)]
    waves = [
        {"seg": 0, "at": 4, "tuning": T(1.7), "enemies": [
            (G, "none", -3, 12), (G, "light", 1, 12.5), (A, "none", 3, 15), (A, "light", -1, 16), (G, "none", 4, 12)],
         "props": [("dynamite", -1, 12.5), ("barrel", 4.5, 14)]},
        {"seg": 1, "at": 1.5, "tuning": T(1.6), "enemies": [
            (G, "light", -3, 12), (A, "light", 2, 13, {"p": [(2, 13, 1.0), (4, 17, 1.0)]}), (G, "heavy", 0, 16),
            (A, "none", -2, 18), (G, "none", 3, 12)],
         "props": [("arrowBox", -3.5, 5, "freeze"), ("crate", 4.5, 15)]},
        {"seg": 2, "at": 2, "tuning": T(1.6), "enemies": [
            (G, "none", -3, 12), (G, "light", 3, 12), (A, "light", -1, 17), (A, "heavy", 2, 18), (G, "none", 0, 13)],
         "props": [("dynamite", 1.5, 12.5), ("arrowBox", 4, 5, "fire"), ("barrel", -4.5, 14)]},
        {"seg": 3, "at": 1.5, "tuning": T(1.6), "stages": [(0, 17, 12, 4, 1.3)], "enemies": [
            (G, "light", -3, 12), (G, "heavy", 3, 12), (A, "light", -3, 17, {"h": 1.3}), (A, "none", 3, 17, {"h": 1.3}),
            (G, "none", 0, 14), (A, "light", 0, 17, {"h": 1.3})],
         "props": [("dynamite", -1.5, 12.5), ("arrowBox", 4, 5, "explosive"), ("crate", 4.5, 14)]},
    ]
    return build("Snow Village", village_theme(), segs, ["jump", "walk", "wall3"], waves, jump=1.8, seed=13)


def level_14():
    segs = [Seg(-4, 22), Seg(22, 46, top=1.5), Seg(50, 74, top=1.5), Seg(78, 104, top=1.5)]
    waves = [
        {"seg": 0, "at": 4, "tuning": T(1.7), "enemies": [
            (G, "light", -3, 12), (G, "none", 1, 12.5), (A, "light", 3, 15), (A, "none", -1, 16), (G, "heavy", 4, 12)],
         "props": [("dynamite", -1, 12.5), ("crate", 4.5, 14)]},
        {"seg": 1, "at": 2.5, "tuning": T(1.6), "enemies": [
            (G, "light", -3, 12), (A, "light", 2, 13), (G, "heavy", 0, 16, {"p": [(0, 16, 1.0), (-3, 18, 1.0)]}),
            (A, "none", -2, 18), (G, "none", 3, 12)],
         "props": [("arrowBox", -3.5, 5, "explosive"), ("barrel", 4.5, 15)]},
        {"seg": 2, "at": 1.5, "tuning": T(1.6), "enemies": [
            (G, "none", -3, 12), (G, "light", 3, 12), (A, "light", -1, 17), (A, "heavy", 2, 18), (G, "none", 0, 13),
            (G, "light", 4, 16)],
         "props": [("dynamite", 1.5, 12.5), ("arrowBox", 4, 5, "fire"), ("barrel", -4.5, 14)]},
        {"seg": 3, "at": 1.5, "tuning": T(1.6), "stages": [(0, 17, 12, 4, 1.3)], "enemies": [
            (G, "light", -3, 12), (G, "heavy", 3, 12), (A, "light", -3, 17, {"h": 1.3}), (A, "heavy", 3, 17, {"h": 1.3}),
            (G, "none", 0, 14), (A, "none", 0, 17, {"h": 1.3})],
         "props": [("dynamite", -1.5, 12.5), ("arrowBox", 4, 5, "freeze"), ("crate", 4.5, 14)]},
    ]
    return build("Castle Walls", castle_theme(), segs, ["ramp", "wall4", "jump"], waves, jump=1.8, seed=14)


def level_15():
    segs = [Seg(-4, 22, width=14), Seg(26, 50, width=14), Seg(50, 74, top=1.5, width=14), Seg(78, 106, top=1.5, width=16)]
    waves = [
        {"seg": 0, "at": 4, "tuning": T(1.7), "enemies": [
            (G, "light", -3, 12), (G, "none", 1, 12.5), (A, "light", 3, 15), (A, "none", -1, 16), (G, "heavy", 4, 12)],
         "props": [("dynamite", -1, 12.5), ("crate", 4.5, 14), ("arrowBox", -3.5, 5, "fire")]},
        {"seg": 1, "at": 1.5, "tuning": T(1.6), "enemies": [
            (G, "light", -3, 12), (A, "light", 2, 13, {"p": [(2, 13, 1.0), (-1, 16, 1.0)]}), (G, "heavy", 0, 16),
            (A, "none", -2, 18), (G, "none", 3, 12), (A, "light", 4, 17)],
         "props": [("dynamite", 1, 12.5), ("barrel", -4.5, 15)]},
        {"seg": 2, "at": 2.5, "tuning": T(1.6), "enemies": [
            (G, "none", -3, 12), (G, "light", 3, 12), (A, "light", -1, 17), (A, "heavy", 2, 18), (G, "heavy", 0, 13),
            (G, "light", 4, 16)],
         "props": [("dynamite", -1.5, 12.5), ("arrowBox", 4, 5, "explosive"), ("barrel", -4.5, 14)]},
        {"seg": 3, "at": 1.5, "tuning": T(1.5), "stages": [(0, 17, 14, 4, 1.5)], "enemies": [
            (G, "light", -3, 12), (G, "heavy", 3, 12), (A, "light", -4, 17, {"h": 1.5}), (A, "heavy", 4, 17, {"h": 1.5}),
            (G, "none", 0, 14), (A, "light", 0, 17, {"h": 1.5})],
         "props": [("dynamite", 1.5, 12.5), ("arrowBox", -4, 5, "freeze"), ("crate", 4.5, 14), ("barrel", -5, 13)]},
    ]
    return build("Citadel", fort_theme(stone=(0.7, 0.62, 0.5), grass=(0.45, 0.5, 0.3)), segs, ["jump", "ramp", "wall4"], waves, jump=1.8, seed=15)


# per level: the enemies' reload time (first wave; 0.1 s less each later wave), hit chance
# and the misses after which a shot always hits
TUNE = {2: (2.4, 0.1, 5), 3: (2.5, 0.1, 5), 4: (2.6, 0.1, 6), 5: (2.8, 0.1, 6), 6: (2.8, 0.1, 6),
        7: (3.0, 0.1, 6), 8: (3.0, 0.09, 6), 9: (3.1, 0.09, 6), 10: (3.3, 0.09, 6), 11: (3.2, 0.08, 7),
        12: (3.4, 0.08, 7), 13: (3.5, 0.08, 7), 14: (3.7, 0.08, 7), 15: (3.8, 0.08, 7)}

# skies per level where the daylight does not suit the place
SKIES = {
    "Red Canyon": {"color": (0.45, 0.66, 0.92), "sun": (1.0, 0.88, 0.72), "ambient": (0.45, 0.38, 0.36)},
    "Docks at Dusk": {"color": (0.62, 0.36, 0.4), "sun": (1.0, 0.62, 0.38), "ambient": (0.34, 0.3, 0.42)},
    "Desert Outpost": {"color": (0.36, 0.62, 0.95), "sun": (1.0, 0.93, 0.78), "ambient": (0.5, 0.45, 0.4)},
    "Forest Camp": {"color": (0.5, 0.7, 0.85), "sun": (1.0, 0.95, 0.82), "ambient": (0.36, 0.42, 0.36)},
    "Copper Mine": {"color": (0.55, 0.45, 0.42), "sun": (1.0, 0.78, 0.55), "ambient": (0.36, 0.3, 0.28)},
    "Temple Ruins": {"color": (0.42, 0.66, 0.74), "sun": (1.0, 0.95, 0.8), "ambient": (0.34, 0.42, 0.36)},
    "Castle Walls": {"color": (0.48, 0.55, 0.68), "sun": (0.95, 0.93, 0.9), "ambient": (0.42, 0.44, 0.5)},
    "Citadel": {"color": (0.6, 0.5, 0.62), "sun": (1.0, 0.8, 0.58), "ambient": (0.42, 0.36, 0.4)},
}

if __name__ == "__main__":
    todo = sys.argv[1:] or [f"{n:02d}" for n in range(2, 16)]
    for n in todo:
        L = globals()["level_" + n]()
        if L.name in SKIES:
            L.sky = SKIES[L.name]
        reload, hit, miss = TUNE[int(n)]
        for wi, w in enumerate(L.waves):
            for e in w["enemies"]:
                e["tuning"] = T(round(reload - 0.1 * wi, 2), hit, miss)
        write(L, OUT + f"level_{n}.json")
        print(n, L.name, len(L.g), "pieces")
