#!/usr/bin/env python3
"""Draws the interface icons of content/sprites/ as PNG files.

The icons are simple vector shapes (circles, capsules, polygons) rasterised with 4x4
supersampling, so they can be re-made or changed here instead of in an image editor:

    python3 scripts/make_sprites.py            # writes content/sprites/*.png
    python3 scripts/make_sprites.py --app-icons DIR   # the home-screen icons of the web page
"""

import math
import os
import struct
import sys
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sprites")
SS = 4  # supersamples per pixel side


# --- shapes: each is a test inside(x, y) in the sprite's unit square (y down) -------------

def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, w):
    lo, hi = (r - w) ** 2, r * r
    return lambda x, y: lo <= (x - cx) ** 2 + (y - cy) ** 2 <= hi


def capsule(ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy or 1e-9

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / ll))
        px, py = ax + t * dx - x, ay + t * dy - y
        return px * px + py * py <= r * r
    return inside


def rrect(cx, cy, hw, hh, r):
    def inside(x, y):
        qx, qy = abs(x - cx) - (hw - r), abs(y - cy) - (hh - r)
        if qx <= 0 or qy <= 0:
            return qx <= r and qy <= r
        return qx * qx + qy * qy <= r * r
    return inside


def polygon(points):
    def inside(x, y):
        c = False
        n = len(points)
        for i in range(n):
            x1, y1 = points[i]
            x2, y2 = points[(i + 1) % n]
            if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
                c = not c
        return c
    return inside


def rotated(shape, cx, cy, degrees):
    a = math.radians(-degrees)
    ca, sa = math.cos(a), math.sin(a)

    def inside(x, y):
        dx, dy = x - cx, y - cy
        return shape(cx + dx * ca - dy * sa, cy + dx * sa + dy * ca)
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def arc(cx, cy, r, w, start, end):
    """A ring between two angles in degrees (0 = right, clockwise on screen)."""
    band = ring(cx, cy, r, w)

    def inside(x, y):
        if not band(x, y):
            return False
        ang = math.degrees(math.atan2(y - cy, x - cx))
        return start <= ang <= end
    return inside


def grow(shape, d):
    """The shape thickened by d (tested on a small ring of offsets), for outlines."""
    offsets = [(d * math.cos(a), d * math.sin(a)) for a in
               [i * math.pi / 4 for i in range(8)]] + [(0.0, 0.0)]
    return lambda x, y: any(shape(x + ox, y + oy) for ox, oy in offsets)


# --- rasterising ---------------------------------------------------------------------------

def render(width, height, layers, ss=SS):
    """layers: (shape, (r, g, b, a)) painted in order; returns RGBA bytes rows."""
    SS = ss  # noqa: N806 (the supersampling of this picture)
    aspect = width / height
    rows = []
    for py in range(height):
        row = bytearray()
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]  # premultiplied
            for sy in range(SS):
                for sx in range(SS):
                    x = (px + (sx + 0.5) / SS) / height  # unit = the height
                    y = (py + (sy + 0.5) / SS) / height
                    cr = cg = cb = ca = 0.0
                    for shape, (r, g, b, a) in layers:
                        if shape(x, y):
                            cr = r * a + cr * (1 - a)
                            cg = g * a + cg * (1 - a)
                            cb = b * a + cb * (1 - a)
                            ca = a + ca * (1 - a)
                    acc[0] += cr
                    acc[1] += cg
                    acc[2] += cb
                    acc[3] += ca
            n = SS * SS
            a = acc[3] / n
            if a > 0:
                row += bytes([int(min(1, acc[0] / n / a) * 255 + 0.5),
                              int(min(1, acc[1] / n / a) * 255 + 0.5),
                              int(min(1, acc[2] / n / a) * 255 + 0.5),
                              int(a * 255 + 0.5)])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    del aspect
    return rows


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + r for r in rows)

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# --- the icons -----------------------------------------------------------------------------

WHITE = (1.0, 1.0, 1.0, 1.0)
SHADOW = (0.05, 0.07, 0.12, 0.45)


def heart_shape(s=1.0, cx=0.5, cy=0.5):
    def p(x, y):
        return cx + (x - 0.5) * s, cy + (y - 0.5) * s
    l, r, t = p(0.33, 0.38), p(0.67, 0.38), p(0.5, 0.88)
    a, b = p(0.145, 0.47), p(0.855, 0.47)
    return union(circle(l[0], l[1], 0.2 * s), circle(r[0], r[1], 0.2 * s),
                 polygon([a, b, t]), polygon([p(0.33, 0.2), p(0.67, 0.2), p(0.5, 0.5)]))


def gear():
    teeth = [rotated(rrect(0.5, 0.14, 0.075, 0.1, 0.025), 0.5, 0.5, i * 45) for i in range(8)]
    body = union(circle(0.5, 0.5, 0.3), *teeth)
    return minus(body, circle(0.5, 0.5, 0.12))


def crosshair(w):
    return union(ring(0.5, 0.5, 0.36, w), capsule(0.5, 0.05, 0.5, 0.25, w / 2),
                 capsule(0.5, 0.75, 0.5, 0.95, w / 2), capsule(0.05, 0.5, 0.25, 0.5, w / 2),
                 capsule(0.75, 0.5, 0.95, 0.5, w / 2), circle(0.5, 0.5, w * 0.8))


def hand():
    return union(capsule(0.47, 0.14, 0.47, 0.6, 0.085),
                 rrect(0.56, 0.72, 0.22, 0.17, 0.09),
                 capsule(0.61, 0.5, 0.61, 0.62, 0.075),
                 capsule(0.74, 0.55, 0.74, 0.65, 0.07),
                 capsule(0.3, 0.7, 0.22, 0.55, 0.065))


def star(cx, cy, r_out, r_in, points=5):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = -math.pi / 2 + i * math.pi / points
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(pts)


def check(cx, cy, s, w):
    return union(capsule(cx - 0.2 * s, cy, cx - 0.05 * s, cy + 0.15 * s, w),
                 capsule(cx - 0.05 * s, cy + 0.15 * s, cx + 0.22 * s, cy - 0.14 * s, w))


def sprites():
    gold = (1.0, 0.78, 0.2, 1.0)
    green = (0.27, 0.78, 0.45, 1.0)
    red = (0.92, 0.24, 0.3, 1.0)
    grey = (0.55, 0.58, 0.64, 1.0)
    orange = (1.0, 0.6, 0.16, 1.0)
    yield "heart", 128, 128, [
        (heart_shape(1.0, 0.5, 0.52), SHADOW), (heart_shape(), red),
        (circle(0.32, 0.34, 0.07), (1, 1, 1, 0.45))]
    yield "icon_settings", 128, 128, [(grow(gear(), 0.02), SHADOW), (gear(), WHITE)]
    cross = union(capsule(0.3, 0.3, 0.7, 0.7, 0.065), capsule(0.7, 0.3, 0.3, 0.7, 0.065))
    yield "icon_close", 128, 128, [(grow(cross, 0.02), SHADOW), (cross, WHITE)]
    yield "aim_mark", 128, 128, [(grow(crosshair(0.05), 0.025), SHADOW), (crosshair(0.05), WHITE)]
    yield "aim_symbol", 128, 128, [(crosshair(0.07), WHITE)]
    yield "hand", 128, 128, [(grow(hand(), 0.03), (0.1, 0.12, 0.2, 0.9)), (hand(), WHITE)]
    knob_on, knob_off = circle(1.45, 0.5, 0.36), circle(0.55, 0.5, 0.36)
    pill = rrect(1.0, 0.5, 0.96, 0.46, 0.46)
    yield "toggle_on", 256, 128, [(pill, green), (grow(knob_on, 0.03), SHADOW), (knob_on, WHITE)]
    yield "toggle_off", 256, 128, [(pill, grey), (grow(knob_off, 0.03), SHADOW), (knob_off, WHITE)]
    phone = minus(rrect(0.5, 0.5, 0.17, 0.3, 0.06), rrect(0.5, 0.48, 0.11, 0.2, 0.02))
    waves = union(arc(0.5, 0.5, 0.36, 0.05, -40, 40), arc(0.5, 0.5, 0.36, 0.05, 140, 180),
                  arc(0.5, 0.5, 0.36, 0.05, -180, -140), arc(0.5, 0.5, 0.46, 0.05, -35, 35),
                  arc(0.5, 0.5, 0.46, 0.05, 145, 180), arc(0.5, 0.5, 0.46, 0.05, -180, -145))
    yield "icon_vibration", 128, 128, [(union(phone, waves), WHITE)]
    speaker = polygon([(0.16, 0.38), (0.32, 0.38), (0.52, 0.2), (0.52, 0.8), (0.32, 0.62),
                       (0.16, 0.62)])
    sound_waves = union(arc(0.5, 0.5, 0.2, 0.06, -45, 45), arc(0.5, 0.5, 0.34, 0.06, -50, 50))
    yield "icon_sound", 128, 128, [(union(speaker, sound_waves), WHITE)]
    yield "zone_not_started", 96, 96, [
        (circle(0.5, 0.5, 0.4), (0.1, 0.12, 0.18, 0.55)), (ring(0.5, 0.5, 0.4, 0.09), (1, 1, 1, 0.7))]
    yield "zone_current", 96, 96, [
        (circle(0.5, 0.52, 0.45), SHADOW), (circle(0.5, 0.5, 0.45), orange),
        (ring(0.5, 0.5, 0.45, 0.08), WHITE), (circle(0.5, 0.5, 0.15), WHITE)]
    yield "zone_passed", 96, 96, [
        (circle(0.5, 0.52, 0.42), SHADOW), (circle(0.5, 0.5, 0.42), green),
        (check(0.5, 0.5, 1.1, 0.06), WHITE)]
    yield "win_face", 256, 256, [
        (circle(0.5, 0.5, 0.47), (1.0, 0.85, 0.35, 0.25)),
        (star(0.5, 0.53, 0.42, 0.18), (0.75, 0.45, 0.05, 1.0)),
        (star(0.5, 0.5, 0.42, 0.18), gold), (star(0.5, 0.5, 0.26, 0.11), (1.0, 0.9, 0.5, 1.0))]
    crack = polygon([(0.5, 0.18), (0.56, 0.18), (0.46, 0.42), (0.6, 0.55), (0.48, 0.9),
                     (0.44, 0.9), (0.53, 0.56), (0.39, 0.43)])
    broken = minus(heart_shape(0.9), crack)
    yield "lose_face", 256, 256, [
        (circle(0.5, 0.5, 0.47), (0.5, 0.55, 0.65, 0.22)),
        (minus(heart_shape(0.9, 0.5, 0.53), crack), (0.35, 0.06, 0.1, 0.8)),
        (broken, (0.78, 0.2, 0.26, 1.0))]
    shield = polygon([(0.5, 0.1), (0.84, 0.22), (0.8, 0.55), (0.5, 0.92), (0.2, 0.55),
                      (0.16, 0.22)])
    yield "shield", 192, 192, [
        (shield, (0.23, 0.52, 0.95, 1.0)), (check(0.5, 0.47, 1.2, 0.055), WHITE)]


def app_icon():
    """The game's home-screen icon: an arrow in a target's gold, on a full-bleed ground
    (the launcher may cut it to any shape, so everything drawn stays within 0.4 of the
    centre)."""
    ground = (0.09, 0.13, 0.21, 1.0)
    red = (0.88, 0.2, 0.24, 1.0)
    gold = (1.0, 0.78, 0.2, 1.0)
    wood = (0.86, 0.68, 0.42, 1.0)
    cx, cy = 0.47, 0.53
    tail = (0.76, 0.24)
    rings = [(0.33, WHITE), (0.27, red), (0.2, WHITE), (0.135, red), (0.07, gold)]
    layers = [(rrect(0.5, 0.5, 0.5, 0.5, 0.0), ground),
              (circle(cx + 0.012, cy + 0.02, 0.33), (0.02, 0.03, 0.06, 0.5))]
    layers += [(circle(cx, cy, r), colour) for r, colour in rings]
    shaft = capsule(cx + 0.02, cy - 0.02, tail[0], tail[1], 0.016)
    feather_a = polygon([(tail[0] - 0.07, tail[1] + 0.07), (tail[0], tail[1]),
                         (tail[0] - 0.02, tail[1] - 0.07), (tail[0] - 0.09, tail[1] + 0.0)])
    feather_b = polygon([(tail[0] - 0.07, tail[1] + 0.07), (tail[0], tail[1]),
                         (tail[0] + 0.07, tail[1] + 0.02), (tail[0] + 0.0, tail[1] + 0.09)])
    layers += [(grow(shaft, 0.01), SHADOW), (shaft, wood),
               (feather_a, (0.95, 0.95, 0.98, 1.0)), (feather_b, (0.8, 0.84, 0.92, 1.0)),
               (circle(cx + 0.02, cy - 0.02, 0.022), (0.3, 0.3, 0.34, 1.0))]
    return layers


def write_app_icons(folder):
    os.makedirs(folder, exist_ok=True)
    for size in (192, 512):
        path = os.path.join(folder, "icon-%d.png" % size)
        write_png(path, size, size, render(size, size, app_icon(), ss=2))
        print("wrote", path)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--app-icons":
        write_app_icons(sys.argv[2])
        return
    os.makedirs(OUT, exist_ok=True)
    only = set(sys.argv[1:])
    for name, w, h, layers in sprites():
        if only and name not in only:
            continue
        write_png(os.path.join(OUT, name + ".png"), w, h, render(w, h, layers))
        print("wrote", name + ".png")


if __name__ == "__main__":
    main()
