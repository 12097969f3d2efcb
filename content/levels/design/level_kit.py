"""Building blocks for level files: ground pieces, dressed scenery, waves and an aim check."""
import json, math

def R(v):
    if isinstance(v, (list, tuple)):
        return [R(x) for x in v]
    if isinstance(v, float):
        r = round(v, 3)
        return int(r) if r == int(r) else r
    return v

def C(c):
    c = list(c)
    if len(c) == 3:
        c.append(1)
    return R([min(1.0, max(0.0, float(x))) for x in c])

def shade(c, f):
    return [min(1.0, c[0] * f), min(1.0, c[1] * f), min(1.0, c[2] * f)]


class Level:
    def __init__(self, name, jump=1.5):
        self.name = name
        self.g = []
        self.links = []
        self.waves = []
        self.archer = [0, 0, 0]
        self.archer_yaw = 0
        self.jump = jump
        self.camera = None
        self.sky = None

    # --- ground pieces -------------------------------------------------
    def piece(self, kind, pos, size, color, rot=None, walkable=None):
        p = {"kind": kind, "position": R(list(pos)), "size": R(list(size))}
        if rot:
            p["rotation"] = R(list(rot))
        if walkable is not None:
            p["walkable"] = walkable
        p["color"] = C(color)
        self.g.append(p)
        return p

    def ground(self, x, z, sx, sz, color, top=0.0, th=1.0):
        return self.piece("box", (x, top - th / 2, z), (sx, th, sz), color)

    def plat(self, x, z, sx, sz, top, color, base=None):
        base = -0.5 if base is None else base
        th = top - base
        return self.piece("platform", (x, base + th / 2, z), (sx, th, sz), color)

    def ramp_z(self, x, z0, z1, h0, h1, w, color, th=0.4):
        L = z1 - z0
        ang = math.degrees(math.atan2(h1 - h0, L))
        length = math.hypot(L, h1 - h0)
        cy = (h0 + h1) / 2 - th / 2 / math.cos(math.radians(ang))
        return self.piece("ramp", (x, cy, (z0 + z1) / 2), (w, th, length), color, rot=(-ang, 0, 0))

    def ramp_x(self, z, x0, x1, h0, h1, w, color, th=0.4):
        L = x1 - x0
        ang = math.degrees(math.atan2(h1 - h0, L))
        length = math.hypot(L, h1 - h0)
        cy = (h0 + h1) / 2 - th / 2 / math.cos(math.radians(ang))
        return self.piece("ramp", ((x0 + x1) / 2, cy, z), (length, th, w), color, rot=(0, 0, ang))

    def wall(self, x, z, sx, sz, h, color, base=0.0, rot=None):
        return self.piece("wall", (x, base + h / 2, z), (sx, h, sz), color, rot=rot)

    def deco(self, x, y, z, sx, sy, sz, color, rot=None):
        """y is the bottom of the piece."""
        return self.piece("decoration", (x, y + sy / 2, z), (sx, sy, sz), color, rot=rot)

    def floor_deco(self, x, z, sx, sz, color, top=-0.02):
        return self.deco(x, top - 0.5, z, sx, 0.5, sz, color)

    # --- compound decoration --------------------------------------------
    def tree(self, x, z, base=0.0, s=1.0, trunk=(0.36, 0.24, 0.14), leaf=(0.22, 0.45, 0.2)):
        self.deco(x, base, z, 0.35 * s, 1.6 * s, 0.35 * s, trunk)
        self.deco(x, base + 1.3 * s, z, 1.8 * s, 1.2 * s, 1.8 * s, leaf, rot=(0, 20, 0))
        self.deco(x, base + 2.3 * s, z, 1.2 * s, 0.9 * s, 1.2 * s, shade(leaf, 1.15), rot=(0, 45, 0))
        self.deco(x, base + 3.0 * s, z, 0.6 * s, 0.5 * s, 0.6 * s, shade(leaf, 1.3), rot=(0, 10, 0))

    def pine(self, x, z, base=0.0, s=1.0, trunk=(0.3, 0.2, 0.12), leaf=(0.15, 0.33, 0.2)):
        self.deco(x, base, z, 0.3 * s, 1.0 * s, 0.3 * s, trunk)
        for i, (w, h) in enumerate([(2.0, 1.0), (1.5, 0.9), (1.0, 0.8), (0.5, 0.6)]):
            self.deco(x, base + (0.8 + i * 0.8) * s, z, w * s, h * s, w * s, shade(leaf, 1 + i * 0.08), rot=(0, 45 * (i % 2), 0))

    def palm(self, x, z, base=0.0, s=1.0):
        trunk = (0.55, 0.42, 0.26)
        for i in range(5):
            self.deco(x + 0.08 * i * s, base + i * 0.8 * s, z, 0.3 * s, 0.8 * s, 0.3 * s, shade(trunk, 1 - i * 0.04))
        top = base + 4.0 * s
        leaf = (0.25, 0.5, 0.18)
        xx = x + 0.35 * s
        for yaw in (0, 60, 120):
            self.deco(xx, top, z, 3.2 * s, 0.12 * s, 0.6 * s, leaf, rot=(0, yaw, -8))
        self.deco(xx, top - 0.1 * s, z, 0.5 * s, 0.4 * s, 0.5 * s, (0.4, 0.3, 0.15))

    def pillar(self, x, z, h, color, base=0.0, w=0.8, solid=True):
        cap = shade(color, 1.12)
        if solid:
            self.wall(x, z, w, w, h, color, base=base)
        else:
            self.deco(x, base, z, w, h, w, color)
        self.deco(x, base, z, w + 0.3, 0.3, w + 0.3, cap)
        self.deco(x, base + h - 0.3, z, w + 0.3, 0.3, w + 0.3, cap)

    def crates(self, x, z, base=0.0, n=3, color=(0.55, 0.38, 0.2), size=1.0, yaw=0):
        # a little pyramid of crates (drawn only)
        pos = [(-0.55, 0, 0), (0.55, 0, 0.05), (0.0, 1, 0.0)][:n]
        if n > 3:
            pos = [(-1.1, 0, 0), (0, 0, 0.1), (1.1, 0, -0.05), (-0.55, 1, 0), (0.55, 1, 0.05), (0, 2, 0)][:n]
        c = math.cos(math.radians(yaw)); s_ = math.sin(math.radians(yaw))
        for i, (dx, lvl, dz) in enumerate(pos):
            dx *= size; dz *= size
            px = x + dx * c + dz * s_
            pz = z - dx * s_ + dz * c
            self.deco(px, base + lvl * size, pz, size * 0.96, size * 0.96, size * 0.96,
                      shade(color, 1 - 0.07 * (i % 3)), rot=(0, yaw + (i * 7) % 13 - 6, 0))

    def awning(self, x, z, w, d, h, cloth, post=(0.35, 0.25, 0.15), yaw=0, table=None):
        # four posts and a sloped cloth; an optional counter below
        c = math.cos(math.radians(yaw)); s_ = math.sin(math.radians(yaw))
        def rot(dx, dz):
            return x + dx * c + dz * s_, z - dx * s_ + dz * c
        for dx in (-w / 2 + 0.1, w / 2 - 0.1):
            for dz in (-d / 2 + 0.1, d / 2 - 0.1):
                px, pz = rot(dx, dz)
                self.deco(px, 0, pz, 0.12, h + (0.4 if dz < 0 else 0), 0.12, post)
        self.deco(x, h, z, w + 0.3, 0.08, d + 0.4, cloth, rot=(12, yaw, 0))
        # stripes
        for i in range(int(w // 1.0)):
            dx = -w / 2 + 0.5 + i * 1.0
            px, pz = rot(dx, 0)
            if i % 2 == 0:
                self.deco(px, h + 0.02, pz, 0.5, 0.08, d + 0.42, (0.95, 0.92, 0.85), rot=(12, yaw, 0))
        if table:
            self.deco(x, 0, z, w - 0.3, 0.9, d * 0.5, table, rot=(0, yaw, 0))

    def house(self, x, z, w, d, h, wallc, roofc, base=0.0, solid=True, door=True, yaw=0, windows=True):
        if solid:
            self.wall(x, z, w, d, h, wallc, base=base, rot=(0, yaw, 0) if yaw else None)
        else:
            self.deco(x, base, z, w, h, d, wallc, rot=(0, yaw, 0) if yaw else None)
        # a pitched roof from two tilted slabs
        rw = w / 2 / math.cos(math.radians(30)) + 0.3
        self.deco(x - w / 4, base + h + w / 4 * math.tan(math.radians(30)) - 0.25, z, rw, 0.2, d + 0.5, roofc, rot=(0, 0, 30)) if not yaw else None
        if not yaw:
            self.deco(x + w / 4, base + h + w / 4 * math.tan(math.radians(30)) - 0.25, z, rw, 0.2, d + 0.5, shade(roofc, 0.85), rot=(0, 0, -30))
        if windows and not yaw:
            dark = shade(wallc, 0.35)
            for fz in (-1, 1):
                fzz = z + fz * (d / 2 + 0.03)
                for i in range(max(1, int(w // 2.2))):
                    wx = x - w / 2 + 1.1 + i * 2.2
                    if h > 2.6:
                        self.deco(wx, base + h - 1.5, fzz, 0.7, 0.9, 0.06, dark)
                if door and fz == -1:
                    self.deco(x, base, fzz, 1.0, 1.9, 0.08, shade(wallc, 0.5))

    def flat_roof_house(self, x, z, w, d, h, wallc, trim, base=0.0):
        self.wall(x, z, w, d, h, wallc, base=base)
        self.deco(x, base + h, z, w + 0.3, 0.25, d + 0.3, trim)
        dark = shade(wallc, 0.4)
        for fz in (-1, 1):
            fzz = z + fz * (d / 2 + 0.03)
            for i in range(max(1, int(w // 2.2))):
                wx = x - w / 2 + 1.1 + i * 2.2
                self.deco(wx, base + h * 0.55, fzz, 0.6, 0.8, 0.06, dark)

    def lamp(self, x, z, base=0.0, post=(0.15, 0.14, 0.13), light=(1.0, 0.85, 0.45)):
        self.deco(x, base, z, 0.15, 2.6, 0.15, post)
        self.deco(x, base + 2.6, z, 0.35, 0.4, 0.35, light)
        self.deco(x, base + 3.0, z, 0.45, 0.1, 0.45, post)

    def fence(self, x0, z0, x1, z1, base=0.0, color=(0.45, 0.32, 0.2), h=1.0):
        L = math.hypot(x1 - x0, z1 - z0)
        yaw = math.degrees(math.atan2(x1 - x0, z1 - z0))
        n = max(2, int(L / 1.5) + 1)
        for i in range(n):
            t = i / (n - 1)
            self.deco(x0 + (x1 - x0) * t, base, z0 + (z1 - z0) * t, 0.15, h, 0.15, color)
        mx, mz = (x0 + x1) / 2, (z0 + z1) / 2
        self.deco(mx, base + h * 0.75, mz, 0.08, 0.1, L, shade(color, 1.1), rot=(0, yaw, 0))
        self.deco(mx, base + h * 0.35, mz, 0.08, 0.1, L, shade(color, 1.1), rot=(0, yaw, 0))

    def rock(self, x, z, s, color, base=0.0, yaw=0):
        self.deco(x, base - 0.2, z, 1.6 * s, 1.0 * s, 1.3 * s, color, rot=(5, yaw, 8))
        self.deco(x + 0.3 * s, base + 0.5 * s, z - 0.1 * s, 1.0 * s, 0.8 * s, 0.9 * s, shade(color, 1.1), rot=(-6, yaw + 30, 4))

    def banner(self, x, z, base, h, color, pole=(0.3, 0.25, 0.2)):
        self.deco(x, base, z, 0.1, h, 0.1, pole)
        self.deco(x + 0.45, base + h - 1.3, z, 0.8, 1.1, 0.04, color)

    # --- play -----------------------------------------------------------------
    def link(self, a, b, area=2, bidirectional=False):
        l = {"from": R(list(a)), "to": R(list(b)), "area": area}
        if bidirectional:
            l["bidirectional"] = True
        self.links.append(l)

    def wave(self, point, yaw=0, start=False):
        w = {"point": {"position": R(list(point)), "yaw": R(yaw)}, "enemies": [], "props": []}
        if start:
            w["startAtActivate"] = True
        self.waves.append(w)
        return w

    def enemy(self, kind, pos, outfit="none", fight=None, patrol=None, loop=False, tuning=None, yaw=None):
        w = self.waves[-1]
        pt = w["point"]["position"]
        if yaw is None:
            yaw = math.degrees(math.atan2(pt[0] - pos[0], pt[2] - pos[2]))
        e = {"kind": kind}
        if outfit != "none":
            e["outfit"] = outfit
        e["position"] = R(list(pos))
        e["yaw"] = R(round(yaw))
        if fight:
            e["fightPosition"] = R(list(fight))
        if patrol:
            pts = []
            for p in patrol:
                if isinstance(p, dict):
                    pts.append({"position": R(list(p["position"])), **{k: v for k, v in p.items() if k != "position"}})
                else:
                    pts.append({"position": R(list(p[0])), "stay": p[1], "lookAtPlayer": True})
            e["patrol"] = {"loop": loop, "points": pts}
        if tuning:
            e["tuning"] = dict(tuning)
        w["enemies"].append(e)

    def prop(self, kind, pos, arrow=None, yaw=0):
        p = {"kind": kind}
        if arrow:
            p["arrow"] = arrow
        p["position"] = R(list(pos))
        if yaw:
            p["yaw"] = yaw
        self.waves[-1]["props"].append(p)

    def to_json(self):
        d = {"format": 2, "name": self.name, "ground": self.g}
        if self.links:
            d["links"] = self.links
        if self.sky:
            d["sky"] = {k: C(v) for k, v in self.sky.items()}
        a = {"position": R(self.archer), "yaw": self.archer_yaw, "jumpHeight": self.jump}
        if self.camera:
            a["camera"] = self.camera
        d["archer"] = a
        waves = []
        for w in self.waves:
            w = dict(w)
            if not w["props"]:
                del w["props"]
            waves.append(w)
        d["waves"] = waves
        return dumps(d)

    # --- sanity: every enemy/fight/patrol point within the aim cone and reach, in sight
    def audit(self, cone=25.0, near=10.0, far=25.0):
        problems = []
        solids = []
        for i, p in enumerate(self.g):
            if p["kind"] == "decoration" or p.get("rotation"):
                continue
            (x, y, z), (sx, sy, sz) = p["position"], p["size"]
            solids.append((i, (x - sx / 2, y - sy / 2, z - sz / 2), (x + sx / 2, y + sy / 2, z + sz / 2)))
        for wi, w in enumerate(self.waves):
            pt = w["point"]["position"]
            yaw = w["point"]["yaw"]
            eye = (pt[0], pt[1] + 1.6, pt[2])
            pts = []
            for ei, e in enumerate(w["enemies"]):
                pts.append((f"w{wi}e{ei}", e["position"]))
                if "fightPosition" in e:
                    pts.append((f"w{wi}e{ei}f", e["fightPosition"]))
                if "patrol" in e:
                    for pi, pp in enumerate(e["patrol"]["points"]):
                        pts.append((f"w{wi}e{ei}p{pi}", pp["position"]))
            for pi, pr in enumerate(w["props"]):
                if pr["kind"] in ("dynamite", "arrowBox"):
                    pts.append((f"w{wi}prop{pi}", [pr["position"][0], pr["position"][1] - 0.6, pr["position"][2]]))
            for name, p in pts:
                dx, dz = p[0] - pt[0], p[2] - pt[2]
                d = math.hypot(dx, dz)
                ang = math.degrees(math.atan2(dx, dz)) - yaw
                ang = (ang + 180) % 360 - 180
                chest = (p[0], p[1] + 1.2, p[2])
                pitch = math.degrees(math.atan2(chest[1] - eye[1], d))
                if abs(ang) > cone:
                    problems.append(f"{name}: angle {ang:.0f}")
                if "prop" not in name and not (near <= d <= far):
                    problems.append(f"{name}: distance {d:.1f}")
                if abs(pitch) > 24:
                    problems.append(f"{name}: pitch {pitch:.0f}")
                for si, lo, hi in solids:
                    if seg_box(eye, chest, lo, hi):
                        problems.append(f"{name}: hidden by ground/{si}")
                        break
        return problems


def dumps(d):
    """Indented JSON with each list of numbers on one line."""
    import re
    text = json.dumps(d, indent=2)
    return re.sub(r"\[\s*(-?[\d.e-]+(?:,\s*-?[\d.e-]+)*)\s*\]",
                  lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text)


def seg_box(a, b, lo, hi):
    t0, t1 = 0.0, 1.0
    for k in range(3):
        d = b[k] - a[k]
        if abs(d) < 1e-9:
            if a[k] < lo[k] or a[k] > hi[k]:
                return False
            continue
        ta = (lo[k] - a[k]) / d
        tb = (hi[k] - a[k]) / d
        if ta > tb:
            ta, tb = tb, ta
        t0 = max(t0, ta)
        t1 = min(t1, tb)
        if t0 > t1:
            return False
    # ignore touching at the very ends (standing on a box)
    return t1 - t0 > 1e-3 and t0 < 0.97


def write(level, path):
    probs = level.audit()
    for p in probs:
        print(f"  {level.name}: {p}")
    with open(path, "w") as f:
        f.write(level.to_json() + "\n")
