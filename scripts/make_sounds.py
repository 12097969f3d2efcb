#!/usr/bin/env python3
"""Synthesises the game's sounds into content/sounds/*.wav (mono, 16-bit, 22050 Hz).

Every sound is made here from oscillators, plucked strings and filtered noise, so it can
be re-made or changed in this file instead of a sound editor:

    python3 scripts/make_sounds.py           # writes content/sounds/*.wav
    python3 scripts/make_sounds.py --report  # also prints length, peak and loudness

The output is the same on every run (the noise comes from fixed seeds). Effects are
brought to one loudness (the RMS of their loudest 50 ms) and kept under a peak of
-1 dBFS; the two music loops sit lower, under the effects.
"""

import os
import sys
import wave

import numpy as np

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sounds")
EFFECT_LOUDNESS_DB = -14.0
MUSIC_LOUDNESS_DB = -20.0
PEAK_DB = -1.0


def t_axis(seconds):
    return np.arange(int(seconds * RATE)) / RATE


def noise(seconds, seed):
    return np.random.default_rng(seed).uniform(-1.0, 1.0, int(seconds * RATE))


def band(signal, low, high, soft=0.15):
    """Keeps the frequencies between low and high (Hz), with soft edges."""
    spectrum = np.fft.rfft(signal)
    f = np.fft.rfftfreq(len(signal), 1.0 / RATE)
    lo_edge = np.clip((f - low * (1 - soft)) / max(low * soft * 2, 1e-6), 0, 1) if low > 0 else 1
    hi_edge = np.clip((high * (1 + soft) - f) / (high * soft * 2), 0, 1)
    return np.fft.irfft(spectrum * lo_edge * hi_edge, len(signal))


def env(seconds, attack, decay, curve=1.0):
    """Attack then exponential-like decay; `decay` is the time to fall to about -60 dB."""
    t = t_axis(seconds)
    a = np.clip(t / max(attack, 1e-4), 0, 1)
    d = np.exp(-6.9 * np.maximum(t - attack, 0) / max(decay, 1e-4)) ** curve
    return a * d


def fade_edges(x, fade_in=0.002, fade_out=0.01):
    n_in, n_out = int(fade_in * RATE), int(fade_out * RATE)
    x = x.copy()
    if n_in:
        x[:n_in] *= np.linspace(0, 1, n_in)
    if n_out:
        x[-n_out:] *= np.linspace(1, 0, n_out)
    return x


def sine(freq, seconds, phase=0.0):
    """`freq` may be an array (a glide)."""
    f = np.broadcast_to(np.asarray(freq, dtype=float), (int(seconds * RATE),))
    return np.sin(2 * np.pi * np.cumsum(f) / RATE + phase)


def pluck(freq, seconds, seed, brightness=0.5, decay=0.996):
    """Karplus-Strong string."""
    n = int(seconds * RATE)
    period = max(2, int(RATE / freq))
    buf = np.random.default_rng(seed).uniform(-1, 1, period)
    out = np.empty(n)
    for i in range(n):
        j = i % period
        out[i] = buf[j]
        buf[j] = decay * (brightness * buf[j] + (1 - brightness) * buf[(j + 1) % period])
    return out


def modes(partials, seconds, decays, amps=None, attack=0.002):
    """A struck body: sine partials, each with its own decay. The short attack keeps a
    partial that starts at full level from splattering across the spectrum."""
    t = t_axis(seconds)
    amps = amps or [1.0] * len(partials)
    out = np.zeros_like(t)
    for f, d, a in zip(partials, decays, amps):
        out += a * np.sin(2 * np.pi * f * t) * np.exp(-6.9 * t / d)
    return out * np.clip(t / attack, 0, 1)


def pad(x, seconds):
    n = int(seconds * RATE)
    return np.pad(x, (0, max(0, n - len(x))))[:n]


def mix(*parts):
    n = max(len(p) for p in parts)
    return sum(pad(p, n / RATE) for p in parts)


def at(x, start, total):
    out = np.zeros(int(total * RATE))
    i = int(start * RATE)
    seg = x[: max(0, len(out) - i)]
    out[i:i + len(seg)] += seg
    return out


def thud(seconds, freq, seed, grit=0.3):
    t = t_axis(seconds)
    body = np.sin(2 * np.pi * np.cumsum(freq * (1 + 1.5 * np.exp(-t * 40))) / RATE)
    body *= env(seconds, 0.002, seconds * 0.8)
    dirt = band(noise(seconds, seed), 200, 2500) * env(seconds, 0.001, seconds * 0.35)
    return body + grit * dirt


# --- the sounds -----------------------------------------------------------------------

def bow_draw():
    s = 0.55
    t = t_axis(s)
    creak = band(noise(s, 1), 900, 3200) * (0.25 + 0.75 * t / s) * (0.6 + 0.4 * np.sin(2 * np.pi * 23 * t) ** 2)
    strain = sine(180 + 90 * t / s, s) * 0.25 * (t / s)
    return fade_edges((creak + strain) * env(s, 0.35, 0.6) / env(s, 0.35, 0.6).max(), 0.02, 0.06)


def bow_release():
    s = 0.45
    string = band(pluck(130, s, 2, brightness=0.3, decay=0.995), 60, 5000) * env(s, 0.001, 0.4)
    snap = band(noise(s, 3), 1500, 6000) * env(s, 0.0005, 0.03)
    body = thud(s, 75, 4, 0.0) * 0.4
    return mix(string, 0.6 * snap, body)


def arrow_flight():
    s = 0.7
    t = t_axis(s)
    air = band(noise(s, 5), 500, 2600)
    swell = np.sin(np.pi * t / s) ** 1.5
    flutter = 0.75 + 0.25 * np.sin(2 * np.pi * 31 * t)
    return fade_edges(air * swell * flutter, 0.01, 0.05)


def hit_flesh():
    s = 0.28
    return mix(thud(s, 85, 6, 0.6), 0.3 * band(noise(s, 7), 300, 1200) * env(s, 0.002, 0.12))


def hit_wood():
    s = 0.35
    body = modes([420, 980, 1630, 2450], s, [0.22, 0.12, 0.07, 0.04], [1.0, 0.6, 0.35, 0.2])
    click = band(noise(s, 8), 2000, 7000) * env(s, 0.0005, 0.015)
    return mix(body, 0.5 * click, thud(s, 110, 9, 0.0) * 0.3)


def hit_metal():
    s = 0.7
    body = modes([720, 1180, 1910, 2630, 3520], s, [0.6, 0.45, 0.35, 0.25, 0.15],
                 [1.0, 0.7, 0.5, 0.35, 0.2])
    click = band(noise(s, 10), 3000, 9000) * env(s, 0.0005, 0.01)
    return mix(body, 0.6 * click)


def hit_ground():
    s = 0.3
    return mix(thud(s, 65, 11, 0.8), 0.4 * band(noise(s, 12), 1500, 5000) * env(s, 0.002, 0.08))


def gunshot(seed, s=0.5, low=70):
    crack = band(noise(s, seed), 800, 8000) * env(s, 0.0005, 0.06)
    boom = band(noise(s, seed + 1), 40, 600) * env(s, 0.001, s * 0.9)
    return mix(1.2 * crack, 1.0 * boom, 0.6 * thud(s, low, seed + 2, 0.0))


def enemy_gunshot():
    return gunshot(13)


def enemy_bow_shot():
    s = 0.35
    string = pluck(190, s, 14, brightness=0.35, decay=0.993) * env(s, 0.001, 0.3)
    snap = band(noise(s, 15), 2000, 7000) * env(s, 0.0005, 0.02)
    return mix(string, 0.5 * snap)


def bullet_pass():
    s = 0.3
    t = t_axis(s)
    whine = sine(2400 - 1200 * t / s, s) * 0.35
    air = band(noise(s, 16), 1500, 6000)
    shape = np.exp(-((t - 0.11) / 0.05) ** 2)
    return fade_edges((whine + air) * shape)


def arrow_pass():
    s = 0.35
    t = t_axis(s)
    air = band(noise(s, 17), 400, 2200)
    shape = np.exp(-((t - 0.14) / 0.07) ** 2)
    return fade_edges(air * shape * (0.8 + 0.2 * np.sin(2 * np.pi * 40 * t)))


def archer_hit():
    s = 0.35
    t = t_axis(s)
    # A short vocal "uh": a buzzy source through two formants, falling in pitch.
    src = np.sign(sine(140 - 40 * t / s, s)) * 0.5
    voice = band(src, 400, 900) + 0.5 * band(src, 1100, 1500)
    return mix(voice * env(s, 0.01, 0.28), 0.8 * thud(s, 80, 18, 0.5))


def head_shot():
    s = 0.6
    bell = modes([1318.5, 2637, 3956], s, [0.5, 0.3, 0.15], [1.0, 0.4, 0.15])
    bell2 = at(modes([1975.5, 3951], s - 0.07, [0.45, 0.2], [0.8, 0.2]), 0.07, s)
    return mix(0.7 * bell, 0.6 * bell2, 0.5 * hit_flesh())


def part_burst():
    s = 0.4
    t = t_axis(s)
    pop = sine(300 * np.exp(-t * 12) + 60, s) * env(s, 0.001, 0.18)
    squish = band(noise(s, 19), 200, 1800) * env(s, 0.003, 0.2) * (0.6 + 0.4 * np.sin(2 * np.pi * 37 * t))
    return mix(pop, 0.7 * squish)


def ragdoll_fall():
    s = 0.6
    return mix(at(thud(0.3, 70, 20, 0.7), 0.0, s), at(0.55 * thud(0.3, 90, 21, 0.7), 0.18, s),
               at(0.3 * thud(0.2, 110, 22, 0.6), 0.33, s))


def freeze():
    s = 0.9
    t = t_axis(s)
    shimmer = sum(np.sin(2 * np.pi * f * t + k) for k, f in enumerate([2093, 2637, 3136, 4186]))
    shimmer *= env(s, 0.02, 0.8) * (0.6 + 0.4 * np.sin(2 * np.pi * 9 * t))
    rng = np.random.default_rng(23)
    crackle = np.zeros_like(t)
    for start in np.sort(rng.uniform(0.0, 0.45, 9)):
        crackle += at(band(noise(0.03, int(start * 1000)), 3000, 9000) * env(0.03, 0.0005, 0.02), start, s)
    return mix(0.25 * shimmer, 0.8 * crackle)


def burn():
    s = 1.0
    t = t_axis(s)
    roar = band(noise(s, 24), 80, 900) * env(s, 0.12, 0.9)
    rng = np.random.default_rng(25)
    crackle = np.zeros_like(t)
    for start in np.sort(rng.uniform(0.05, 0.8, 14)):
        crackle += at(band(noise(0.02, int(start * 997)), 1500, 6000) * env(0.02, 0.0005, 0.012), start, s)
    return fade_edges(mix(roar, 0.6 * crackle), 0.01, 0.1)


def explosion():
    s = 1.3
    t = t_axis(s)
    boom = band(noise(s, 26), 30, 500) * env(s, 0.004, 1.2)
    body = sine(55 * np.exp(-t * 2) + 25, s) * env(s, 0.003, 0.7)
    crack = band(noise(s, 27), 1000, 6000) * env(s, 0.001, 0.15)
    debris = band(noise(s, 47), 400, 2500) * env(s, 0.01, 0.6)
    return mix(1.2 * boom, 0.8 * body, 0.5 * crack, 0.35 * debris)


def splinters(seed, s, count, low, high):
    rng = np.random.default_rng(seed)
    out = np.zeros(int(s * RATE))
    for k, start in enumerate(np.sort(rng.uniform(0.0, s * 0.5, count))):
        f = rng.uniform(low, high)
        knock = modes([f, f * 2.3, f * 3.9], 0.12, [0.08, 0.05, 0.03], [1, 0.5, 0.25])
        out += at(knock * rng.uniform(0.4, 1.0), start, s)
    return out


def crate_break():
    s = 0.55
    crunch = band(noise(s, 28), 300, 4000) * env(s, 0.002, 0.3)
    return mix(0.7 * hit_wood(), 0.6 * splinters(29, s, 7, 500, 1400), 0.5 * crunch)


def barrel_break():
    s = 0.7
    hollow = modes([160, 330, 540], s, [0.35, 0.25, 0.15], [1, 0.5, 0.3])
    return mix(0.8 * hollow, 0.5 * splinters(30, s, 6, 350, 1000), 0.5 * thud(s, 70, 31, 0.5))


def fuse():
    s = 1.02
    t = t_axis(s)
    hiss = band(noise(s, 32), 2500, 8000) * (0.8 + 0.2 * np.sin(2 * np.pi * 7 * t))
    rng = np.random.default_rng(33)
    spit = np.zeros_like(t)
    for start in rng.uniform(0.0, 0.95, 10):
        spit += at(band(noise(0.015, int(start * 991)), 1500, 6000) * env(0.015, 0.0005, 0.01), start, s)
    return make_loop(hiss + 0.7 * spit, 0.02)


def arrow_pickup():
    s = 0.4
    a = at(modes([880, 1760], 0.25, [0.2, 0.1], [1, 0.3]), 0.0, s)
    b = at(modes([1318.5, 2637], 0.3, [0.28, 0.12], [1, 0.3]), 0.08, s)
    return mix(0.8 * a, b)


def footstep():
    s = 0.14
    return mix(thud(s, 95, 34, 0.9) * 0.7, 0.4 * band(noise(s, 35), 1200, 5000) * env(s, 0.002, 0.05))


def jump():
    s = 0.3
    t = t_axis(s)
    air = band(noise(s, 36), 600, 3000) * np.sin(np.pi * t / s) ** 2
    push = thud(s, 90, 37, 0.5) * 0.6
    return fade_edges(mix(push, 0.6 * air))


def land():
    s = 0.25
    return mix(thud(s, 70, 38, 0.9), 0.3 * band(noise(s, 39), 1500, 5000) * env(s, 0.002, 0.07))


def wall_run():
    s = 0.605  # three quick scuffing steps (0.6 s), looped while running along a wall
    out = np.zeros(int(s * RATE))
    for k in range(3):
        scuff = band(noise(0.12, 40 + k), 800, 4500) * env(0.12, 0.01, 0.1)
        out += at(0.7 * footstep() + 0.5 * pad(scuff, 0.14), k * 0.2, s)
    return make_loop(out, 0.005)


def giant_clank():
    s = 0.6
    heavy = modes([310, 520, 870, 1330], s, [0.5, 0.35, 0.25, 0.15], [1, 0.7, 0.45, 0.25])
    return mix(heavy, 0.8 * thud(s, 60, 41, 0.4), 0.3 * at(hit_metal()[: int(0.4 * RATE)], 0.06, s))


def car_engine():
    s = 1.02
    t = t_axis(s)
    # Whole cycles in the loop's second, so it joins without a click. Harmonics reach well
    # into the mids: a phone's speaker plays nothing of the fundamental.
    firing = 45.0
    base = sum(np.sin(2 * np.pi * firing * h * t + 0.7 * h) / h ** 0.8 for h in range(1, 25))
    pulse = 0.65 + 0.35 * np.sin(2 * np.pi * firing / 3 * t) ** 2
    rasp = band(noise(s, 42), 400, 1800) * (0.5 + 0.5 * np.sin(2 * np.pi * firing * t) ** 2)
    return make_loop(0.5 * base * pulse + 0.6 * rasp, 0.02)


def car_cannon():
    return gunshot(43, s=0.9, low=50)


def heli_rotor():
    s = 1.02
    t = t_axis(s)
    chop_rate = 14.0  # blade passes per second: whole in the loop
    phase = (t * chop_rate) % 1.0
    # A smooth swell per blade pass: a hard edge here clicks across the whole spectrum.
    chop = np.exp(-((phase - 0.3) / 0.12) ** 2)
    air = band(noise(s, 44), 60, 700)
    hum = 0.3 * np.sin(2 * np.pi * 84 * t)
    return make_loop(air * chop + hum * (0.5 + 0.5 * chop), 0.02)


def heli_gun():
    s = 0.5
    shot = gunshot(45, s=0.12, low=90)
    return mix(*[at(shot * (1.0 - 0.1 * k), k * 0.075, s) for k in range(5)])


def ui_click():
    s = 0.07
    tick = modes([1800, 3600], s, [0.03, 0.015], [1, 0.3])
    return mix(tick, 0.3 * band(noise(s, 46), 2000, 8000) * env(s, 0.0003, 0.008))


def bell(freq, s):
    return modes([freq, freq * 2, freq * 3.01], s, [s * 0.9, s * 0.5, s * 0.3], [1, 0.35, 0.12])


def win_stinger():
    s = 1.7
    notes = [523.25, 659.25, 783.99, 1046.5]
    return mix(*[at(bell(f, 1.2), i * 0.11, s) for i, f in enumerate(notes)],
               at(0.5 * bell(523.25 / 2, 1.3), 0.33, s))


def lose_stinger():
    s = 1.8
    notes = [392.0, 349.23, 311.13, 261.63]
    out = []
    for i, f in enumerate(notes):
        length = 0.9 if i == len(notes) - 1 else 0.6
        t = t_axis(length)
        # Filtered first, shaped after: the envelope alone decides where a note starts and ends.
        tone = band(np.sign(np.sin(2 * np.pi * f * t)), 100, 2000)
        out.append(at(tone * env(length, 0.01, length * 0.9), i * 0.25, s))
    return mix(*out)


def coin():
    s = 0.35
    a = at(modes([987.77, 1975.5], 0.1, [0.08, 0.05], [1, 0.3]), 0.0, s)
    b = at(modes([1318.5, 2637], 0.3, [0.3, 0.15], [1, 0.3]), 0.06, s)
    return mix(0.8 * a, b)


# --- music ----------------------------------------------------------------------------

def make_loop(x, overlap):
    """`x` runs `overlap` seconds past the loop's length: that run-on is cross-faded into
    the start, so the clip repeats without a click and keeps its length."""
    n = int(overlap * RATE)
    if n <= 0:
        return x
    y = x[: len(x) - n].copy()
    ramp = np.linspace(0, 1, n)
    y[:n] = x[:n] * ramp + x[len(x) - n:] * (1 - ramp)
    return y


def render_music(length, events):
    """`events`: (start seconds, sound array). Tails past the end wrap to the start."""
    n = int(length * RATE)
    out = np.zeros(n)
    for start, snd in events:
        i = int(start * RATE) % n
        for k in range(0, len(snd), n):
            seg = snd[k:k + n]
            idx = (np.arange(len(seg)) + i) % n
            np.add.at(out, idx, seg)
    return out


def midi(m):
    return 440.0 * 2 ** ((m - 69) / 12)


def soft_pluck(freq, s, seed):
    # The string's first period is raw noise: keep only its lower part, and ease it in.
    return band(pluck(freq, s, seed, brightness=0.2, decay=0.994), 0, 3500) * env(s, 0.008, s)


def kick(s=0.3):
    t = t_axis(s)
    return sine(50 + 90 * np.exp(-t * 30), s) * env(s, 0.001, 0.25)


def hat(seed, s=0.06):
    return band(noise(s, seed), 6000, 10000) * env(s, 0.0005, 0.04)


def music_play():
    bpm = 120
    beat = 60 / bpm
    bars = 4
    length = bars * 4 * beat
    # I - vi - IV - V in D major, bright plucks over a walking bass.
    chords = [[62, 66, 69], [59, 62, 66], [55, 59, 62], [57, 61, 64]]
    bass = [38, 35, 31, 33]
    events = []
    for b in range(bars):
        for i in range(8):
            note = chords[b][[0, 1, 2, 1, 0, 2, 1, 2][i]] + 12
            events.append((b * 4 * beat + i * beat / 2, 0.35 * soft_pluck(midi(note), 0.5, 100 + b * 8 + i)))
        for i in range(4):
            events.append((b * 4 * beat + i * beat, 0.6 * band(np.sign(sine(midi(bass[b] + (7 if i == 3 else 0)), beat)) *
                                                          env(beat, 0.005, beat), 40, 700)))
            events.append((b * 4 * beat + i * beat, (0.8 if i % 2 == 0 else 0.4) * kick()))
            events.append((b * 4 * beat + i * beat + beat / 2, 0.12 * hat(200 + b * 4 + i)))
    return render_music(length, events)


def music_result():
    bpm = 84
    beat = 60 / bpm
    bars = 4
    length = bars * 4 * beat
    chords = [[60, 64, 67, 71], [57, 60, 64, 67], [53, 57, 60, 64], [55, 59, 62, 65]]
    events = []
    for b in range(bars):
        t = t_axis(4 * beat + 1.0)
        for k, m in enumerate(chords[b]):
            f = midi(m)
            tone = (np.sin(2 * np.pi * f * t) + 0.3 * np.sin(2 * np.pi * 2 * f * t + k)) * (
                0.85 + 0.15 * np.sin(2 * np.pi * 0.5 * t + k))
            events.append((b * 4 * beat, 0.12 * tone * env(len(t) / RATE, 0.6, 4 * beat + 1.2)))
        for i, m in enumerate([chords[b][3] + 12, chords[b][2] + 12, chords[b][1] + 12, chords[b][2] + 12]):
            events.append((b * 4 * beat + i * beat, 0.3 * bell(midi(m), 1.0)))
    return render_music(length, events)


SOUNDS = {
    "bow_draw": bow_draw, "bow_release": bow_release, "arrow_flight": arrow_flight,
    "hit_flesh": hit_flesh, "hit_wood": hit_wood, "hit_metal": hit_metal, "hit_ground": hit_ground,
    "enemy_gunshot": enemy_gunshot, "enemy_bow_shot": enemy_bow_shot, "bullet_pass": bullet_pass,
    "arrow_pass": arrow_pass, "archer_hit": archer_hit, "head_shot": head_shot,
    "part_burst": part_burst, "ragdoll_fall": ragdoll_fall, "freeze": freeze, "burn": burn,
    "explosion": explosion, "crate_break": crate_break, "barrel_break": barrel_break,
    "fuse": fuse, "arrow_pickup": arrow_pickup, "footstep": footstep, "jump": jump,
    "land": land, "wall_run": wall_run, "giant_clank": giant_clank, "car_engine": car_engine,
    "car_cannon": car_cannon, "heli_rotor": heli_rotor, "heli_gun": heli_gun,
    "ui_click": ui_click, "win_stinger": win_stinger, "lose_stinger": lose_stinger, "coin": coin,
}
MUSIC = {"music_play": music_play, "music_result": music_result}
LOOPS = {"fuse", "wall_run", "car_engine", "heli_rotor"}


def db(x):
    return 20 * np.log10(max(x, 1e-9))


def loudness(x):
    """RMS of the loudest 50 ms window."""
    w = max(1, int(0.05 * RATE))
    power = np.convolve(x * x, np.ones(w) / w, mode="valid") if len(x) > w else np.array([np.mean(x * x)])
    return np.sqrt(power.max())


def finish(x, target_db, loop):
    x = x - np.mean(x)
    if not loop:
        x = fade_edges(x, 0.001, 0.008)
    x = x * (10 ** (target_db / 20) / max(loudness(x), 1e-9))
    peak = 10 ** (PEAK_DB / 20)
    if np.abs(x).max() > peak:
        # Soft limit only the part above 70 % of the ceiling.
        knee = 0.7 * peak
        over = np.abs(x) > knee
        x[over] = np.sign(x[over]) * (knee + (peak - knee) * np.tanh((np.abs(x[over]) - knee) / (peak - knee)))
    return x


def write(name, x):
    data = (np.clip(x, -1, 1) * 32767).astype("<i2").tobytes()
    with wave.open(os.path.join(OUT, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)


def main():
    report = "--report" in sys.argv
    os.makedirs(OUT, exist_ok=True)
    rows = []
    for table, target in ((SOUNDS, EFFECT_LOUDNESS_DB), (MUSIC, MUSIC_LOUDNESS_DB)):
        for name, make in table.items():
            x = finish(make(), target, name in LOOPS or table is MUSIC)
            write(name, x)
            rows.append((name, len(x) / RATE, db(np.abs(x).max()), db(loudness(x))))
    if report:
        print(f"{'sound':<16}{'seconds':>8}{'peak dBFS':>11}{'loud dBFS':>11}")
        for name, secs, peak, loud in rows:
            print(f"{name:<16}{secs:>8.2f}{peak:>11.1f}{loud:>11.1f}")
    print(f"make_sounds: wrote {len(rows)} sounds to {os.path.normpath(OUT)}")


if __name__ == "__main__":
    main()
