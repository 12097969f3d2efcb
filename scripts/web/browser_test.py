#!/usr/bin/python3
"""The browser build in a real browser: headless Chromium (WebGL 2 on SwiftShader) driven
over its DevTools protocol.

    browser_test.py SITE_FOLDER SCREENSHOT_FOLDER

Serves SITE_FOLDER on a free local port, then: checks the message a browser without WebGL 2
gets, measures the first game frame (a first visit, an offline reload, a new tab and a
9 Mbit/s, 170 ms link, with the program's start-up steps), checks the manifest, the canvas
at the device's pixel ratio and the sound clips arriving after the first frame, accepts the
policies and presses "GOT IT!" by touch (the first touch asks for full screen), aims and
shoots by touch, lets the bot win levels 1 and 2 and holds it at level 1's win screen for
its picture, checks that screenshots are the game with its HUD, reloads offline and finds
the progress kept, opens a second tab and finds it plays without saving, shows the page in
a 1280x720 landscape window and follows the loading bar over the slow link. Prints the
figures; exits 1 on the first failed check.
"""

import os
import re
import socket
import struct
import subprocess
import sys
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
PHONE = {"width": 360, "height": 640, "deviceScaleFactor": 1.5, "mobile": True}
# The bot plays in a small window: SwiftShader draws on the CPU, and CI machines are small.
SMALL_PHONE = {"width": 216, "height": 384, "deviceScaleFactor": 1, "mobile": True}
LANDSCAPE = {"width": 1280, "height": 720, "deviceScaleFactor": 1, "mobile": False}
# Touch points in CSS pixels of the 360x640 phone page (the game fills it).
ACCEPT = (180, 460)
GOT_IT = (180, 451)
AIM_BUTTON = (180, 520)
HEART_RED = (235, 61, 77)
WIN_GOLD = (255, 204, 64)
CONTINUE_GREEN = (64, 189, 107)


# Scripts run in a page before its own: a browser without WebGL 2, and a count of the page's
# requests for full screen.
NO_WEBGL2 = """
const realGetContext = HTMLCanvasElement.prototype.getContext;
HTMLCanvasElement.prototype.getContext = function (kind, options) {
  return kind === "webgl2" ? null : realGetContext.call(this, kind, options);
};
"""
COUNT_FULLSCREEN = """
window.fullscreenAsked = 0;
const realFullscreen = Element.prototype.requestFullscreen;
Element.prototype.requestFullscreen = function (options) {
  window.fullscreenAsked++;
  return realFullscreen ? realFullscreen.call(this, options) : Promise.reject(new Error("none"));
};
"""


class Failed(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failed(what)
    print("  ok: " + what, flush=True)


# --- screenshots ---------------------------------------------------------------------------

def decode_png(data):
    """RGB(A) 8-bit PNG -> (width, height, channels, rows of bytes)."""
    pos, chunks = 8, []
    width = height = channels = 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError("unexpected PNG format")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            chunks.append(body)
        pos += 12 + length
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    rows, prev, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


class Picture:
    def __init__(self, png):
        self.width, self.height, self.channels, self.rows = decode_png(png)

    def pixel(self, x, y):
        i = x * self.channels
        return tuple(self.rows[y][i:i + 3])

    def colours(self, step=4):
        return len({self.pixel(x, y) for y in range(0, self.height, step)
                    for x in range(0, self.width, step)})

    def count_near(self, colour, x0, y0, x1, y1, tolerance=40):
        n = 0
        for y in range(y0, y1, 2):
            for x in range(x0, x1, 2):
                p = self.pixel(x, y)
                if all(abs(p[k] - colour[k]) <= tolerance for k in range(3)):
                    n += 1
        return n


def shot(page, folder, name):
    path = os.path.join(folder, name)
    picture = Picture(page.screenshot(path))
    print("  screenshot %s (%dx%d, %d colours)" % (path, picture.width, picture.height,
                                                    picture.colours()), flush=True)
    return picture


def check_game_picture(picture, what):
    check(picture.colours() > 200, what + ": the picture is the drawn game, not a blank page")
    band = int(picture.height * 0.2)
    hearts = picture.count_near(HEART_RED, picture.width // 2, 0, picture.width, band)
    check(hearts > 20, what + ": the HUD is drawn (the hearts counter's red at the top)")


# --- the run -------------------------------------------------------------------------------

def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def open_page(browser, metrics, touch=True):
    page = browser.open()
    page.send("Network.enable")
    page.send("Emulation.setDeviceMetricsOverride", metrics)
    if touch:
        page.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
    return page


def load(page, url, timeout=120, what=None):
    page.send("Page.navigate", {"url": url})
    time.sleep(1.0)  # the old document answers until the new one commits
    page.wait_for("window.archeryTimes && window.archeryTimes.firstFrame", timeout)
    times = page.eval("window.archeryTimes")
    if what:
        # Milliseconds after the navigation: the page's script ran, the graphics context was
        # made, the downloads were in (the code compiled), the program started, its first
        # frame was drawn.
        print("  %s: page %.0f, context %.0f, downloaded %.0f, started %.0f, first frame %.0f ms"
              % (what, times.get("start", 0), times.get("context", 0), times.get("downloaded", 0),
                 times.get("started", 0), times["firstFrame"]), flush=True)
        marks = page.eval("performance.getEntriesByType('mark').filter(m => m.name.startsWith('archery '))"
                          ".map(m => m.name.slice(8) + ' ' + m.startTime.toFixed(0)).join(', ')")
        print("    the program's start: %s" % marks, flush=True)
    return times["firstFrame"]


def frame_figures(page, seconds):
    f0, ms0, t0 = page.eval("Module.archeryFrames"), page.eval("Module.archeryFrameMs"), time.time()
    time.sleep(seconds)
    f1, ms1, t1 = page.eval("Module.archeryFrames"), page.eval("Module.archeryFrameMs"), time.time()
    frames = max(f1 - f0, 1)
    return frames / (t1 - t0), (ms1 - ms0) / frames


def run(site, shots, base):
    figures = {}
    browser = cdp.Browser()
    try:
        print("browser: " + browser.version(), flush=True)

        # Without WebGL 2 the page says so plainly (and plays nothing).
        bare = open_page(browser, PHONE)
        bare.send("Page.addScriptToEvaluateOnNewDocument", {"source": NO_WEBGL2})
        bare.send("Page.navigate", {"url": base + "index.html?offline=0"})
        time.sleep(1.0)
        message = bare.wait_for("!!document.getElementById('cover') && "
                                "document.getElementById('cover').classList.contains('failed') && "
                                "document.getElementById('status').textContent", 30)
        time.sleep(0.5)
        check("needs WebGL 2" in message and bare.eval("window.Module === undefined") and
              "EXCEPTION" not in bare.console_text(),
              "without WebGL 2 the page says so and starts nothing (no error in the page)")
        bare.close()

        page = open_page(browser, PHONE)
        page.send("Page.addScriptToEvaluateOnNewDocument", {"source": COUNT_FULLSCREEN})
        figures["first frame, localhost (first visit)"] = load(page, base + "index.html", what="first visit")
        page.wait_for("Module.archeryFrames > 20", 60)
        check(page.eval("Module.archerySaving") is True, "the first tab holds the save lock")
        canvas = page.eval("[canvas.width, canvas.height, devicePixelRatio]")
        check(canvas == [540, 960, 1.5], "the canvas is drawn at the device's pixel ratio %s" % canvas)
        check(page.eval("document.scrollingElement.scrollTop === 0 && getComputedStyle(document.body)"
                        ".touchAction === 'none'"), "the page neither scrolls nor zooms")
        clips = len([n for n in os.listdir(os.path.join(ROOT, "content", "sounds")) if n.endswith(".wav")])
        loaded = page.wait_console("sound clips loaded", 60)
        check(("audio: %d sound clips loaded" % clips) in loaded,
              "the sound clips arrive after the first frame (%s)" % loaded)
        first = shot(page, shots, "web-first-start.png")
        check(first.colours() > 200, "first start: the policies panel over the drawn game")

        manifest = page.send("Page.getAppManifest")
        check(not manifest.get("errors") and '"portrait"' in manifest.get("data", "") and
              '"standalone"' in manifest.get("data", ""),
              "the web app manifest reads without errors (portrait, standalone)")

        # The policies, the tutorial, then an aim and a shot, all by touch.
        check(page.eval("window.fullscreenAsked") == 0, "no full screen is asked before a touch")
        page.tap(*ACCEPT)
        check(page.eval("window.fullscreenAsked") == 1,
              "the first touch asks for full screen (the portrait lock follows where it is granted)")
        page.wait_for("Module.FS.readFile('/save/prefs.json', {encoding: 'utf8'})"
                      ".includes('\"PrivacyPolicyAccepted\": 1')", 30)
        check(True, "the policies were accepted by touch (and saved)")
        time.sleep(1.0)
        page.tap(*GOT_IT)
        time.sleep(3.0)
        playing = shot(page, shots, "web-level1.png")
        check_game_picture(playing, "level 1 after GOT IT! (pressed by touch)")
        x, y = AIM_BUTTON
        page.touch("touchStart", x, y)
        for i in range(30):
            time.sleep(0.05)
            page.touch("touchMove", x + i * 0.3, y - i * 0.4)
        aiming = shot(page, shots, "web-level1-aim.png")
        check(aiming.colours() > 200, "level 1 mid-aim is drawn")
        differs = sum(1 for yy in range(0, aiming.height, 16) for xx in range(0, aiming.width, 16)
                      if aiming.pixel(xx, yy) != playing.pixel(xx, yy))
        check(differs > 100, "holding and dragging the aim button changes the view (%d samples)" % differs)
        page.touch("touchEnd", x, y)
        time.sleep(1.5)
        released = shot(page, shots, "web-level1-shot.png")
        back = sum(1 for yy in range(0, released.height, 16) for xx in range(0, released.width, 16)
                   if released.pixel(xx, yy) != aiming.pixel(xx, yy))
        check(back > 100, "letting go shoots and gives the view back (%d samples)" % back)
        fps, inside = frame_figures(page, 4.0)
        figures["frames per second, played by touch (540x960)"] = fps
        figures["ms per frame inside the game (540x960)"] = inside

        # The bot wins levels 1 and 2 in a tab of its own (the saving one, once the first
        # has closed).
        page.close()
        time.sleep(1.0)
        # The page holds the bot at its first win screen (`hold=win`; the game runs on), and
        # the picture is taken at the phone's size: the window grows to it as soon as the bot
        # reports level 1 won, while the game waits its moment before the screen comes up.
        page = open_page(browser, SMALL_PHONE)
        t0 = time.time()
        load(page, base + "index.html?arg=--autoplay&arg=--levels&arg=2&hold=win")
        check(page.eval("Module.archerySaving") is True, "the bot's tab holds the save lock")
        f0 = page.eval("Module.archeryFrames")
        deadline = time.time() + 1500
        while not re.search(r"^level +1 .* won ", page.console_text(), re.M):
            if time.time() > deadline:
                raise TimeoutError("the bot did not win level 1")
            time.sleep(0.1)
        check("LevelWin" not in page.console_text() and not page.eval("window.archeryHeld()"),
              "level 1 is won, its win screen not up yet")
        grown = time.time()
        page.send("Emulation.setDeviceMetricsOverride", PHONE)
        page.wait_for("window.archeryHeld()", 600, poll=0.2)
        held = time.time()
        check("LevelWin" not in page.console_text(),
              "the bot waits at level 1's win screen, before its button is pressed")
        time.sleep(1.0)  # the screen's own fade-in
        won = shot(page, shots, "web-win.png")
        check(won.width == 540 and won.colours() > 200, "the win screen of level 1 is drawn at the phone's size")
        gold = won.count_near(WIN_GOLD, 0, 0, won.width, won.height, tolerance=30)
        green = won.count_near(CONTINUE_GREEN, 0, 0, won.width, won.height, tolerance=30)
        check(gold > 300 and green > 2000,
              "the win screen shows its golden title and star and its green button (%d, %d samples)"
              % (gold, green))
        page.send("Emulation.setDeviceMetricsOverride", SMALL_PHONE)
        time.sleep(0.5)
        resumed = time.time()
        page.eval("archeryRelease()")
        page.wait_for("window.archeryExitCode !== undefined", 1500, poll=2.0)
        elapsed = time.time() - t0 - (resumed - grown)
        frames = page.eval("Module.archeryFrames")
        figures["frames per second, bot (216x384)"] = (frames - f0) / elapsed
        figures["ms per frame inside the game, bot (216x384)"] = page.eval(
            "Module.archeryFrameMs / Module.archeryFrames")
        figures["bot run, levels 1 and 2 (s)"] = elapsed
        summary = page.wait_console("autoplay: ", 10)
        print("  " + summary, flush=True)
        check("2 of 2 levels won" in summary, "the bot won levels 1 and 2 in the browser")
        check(page.eval("window.archeryExitCode") == 0, "the program reported success to the page")

        # Reload offline: the service worker serves the build, IndexedDB the progress.
        page.wait_for("navigator.serviceWorker.controller !== null || "
                      "navigator.serviceWorker.ready.then(() => true)", 30)
        page.wait_for("caches.keys().then(k => Promise.all(k.map(n => caches.open(n)"
                      ".then(c => c.keys())))).then(l => l.flat().length >= 10)", 60)
        page.send("Network.emulateNetworkConditions", {
            "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        page.send("Emulation.setDeviceMetricsOverride", PHONE)
        figures["first frame, offline reload (service worker)"] = load(page, base + "index.html",
                                                                      what="offline reload")
        level = page.eval("JSON.parse(Module.FS.readFile('/save/prefs.json', {encoding: 'utf8'})).levelKey")
        check(level is not None and level >= 3,
              "after an offline reload the saved progress is back (next level %s)" % level)
        page.send("Network.emulateNetworkConditions", {
            "offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})

        # A second tab plays without saving while the first one is open.
        second = open_page(browser, SMALL_PHONE)
        load(second, base + "index.html")
        second.wait_for("Module.archeryFrames > 20", 60)
        check(second.eval("Module.archerySaving") is False, "the second tab does not hold the save lock")
        second.wait_console("plays without saving", 10)
        before = second.eval("Module.archeryFrames")
        time.sleep(1.5)
        check(second.eval("Module.archeryFrames") > before, "the second tab plays")
        # Hidden, a tab saves (as a phone app going to the background); this one refuses.
        second.eval("Module._archery_page_hidden()")
        second.wait_console("Preferences are not saved", 10)
        check(True, "the second tab, hidden, refuses to save (the first tab's saves stay its own)")
        second.close()

        # A landscape window keeps the 9:16 column.
        page.send("Emulation.setTouchEmulationEnabled", {"enabled": False})
        page.send("Emulation.setDeviceMetricsOverride", LANDSCAPE)
        time.sleep(2.0)
        wide = shot(page, shots, "web-landscape.png")
        edge = wide.pixel(20, wide.height // 2)
        check(wide.width == 1280 and max(edge) < 40 and wide.colours() > 200,
              "a 1280x720 window shows the game in a centred 9:16 column")
        # A new tab on localhost with the browser already running (no offline copy).
        fresh = open_page(browser, PHONE)
        fresh.send("Network.setBypassServiceWorker", {"bypass": True})
        figures["first frame, localhost (a new tab)"] = load(fresh, base + "index.html?offline=0",
                                                            what="localhost, a new tab")
        fresh.close()
        # A cold load over a phone-like link (no cache, no offline copy).
        slow = open_page(browser, PHONE)
        slow.send("Network.setCacheDisabled", {"cacheDisabled": True})
        slow.send("Network.setBypassServiceWorker", {"bypass": True})
        slow.send("Network.emulateNetworkConditions", {
            "offline": False, "latency": 170, "downloadThroughput": 9e6 / 8,
            "uploadThroughput": 2e6 / 8})
        slow.send("Page.navigate", {"url": base + "index.html?offline=0"})
        time.sleep(0.3)
        bar = []
        while True:
            state = slow.eval("[document.getElementById('fill') ? document.getElementById('fill')"
                              ".style.width : '', !!(window.archeryTimes && window.archeryTimes.firstFrame)]")
            if state[0].endswith("%") and (not bar or bar[-1] != state[0]):
                bar.append(state[0])
            if state[1]:
                break
            time.sleep(0.05)
        parts = [float(w[:-1]) for w in bar]
        check(len(parts) >= 4 and parts == sorted(parts) and parts[-1] == 100.0,
              "the loading bar follows the download (%s)" % " ".join("%.0f" % v for v in parts[::max(1, len(parts) // 8)]))
        figures["first frame, 9 Mbit/s 170 ms"] = load(slow, base + "index.html?offline=0",
                                                      what="9 Mbit/s 170 ms")
        slow.close()

        log = page.console_text()
        check("EXCEPTION" not in log and "RuntimeError" not in log, "no exception in the page")
    finally:
        browser.close()
    return figures


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: browser_test.py SITE_FOLDER SCREENSHOT_FOLDER")
    site, shots = sys.argv[1:]
    os.makedirs(shots, exist_ok=True)
    port = free_port()
    env = dict(os.environ, ARCHERY_SERVE_QUIET="1")
    server = subprocess.Popen([sys.executable, os.path.join(os.path.dirname(__file__), "serve.py"),
                               site, "--port", str(port)], env=env, stdout=subprocess.DEVNULL)
    started = time.time()
    try:
        time.sleep(0.5)
        figures = run(site, shots, "http://127.0.0.1:%d/" % port)
    except (Failed, TimeoutError, RuntimeError) as e:
        print("web test: FAILED: %s" % e, flush=True)
        return 1
    finally:
        server.terminate()
        server.wait(10)
    print("web test: figures")
    for name, value in figures.items():
        unit = "" if "(s)" in name or "per second" in name or "ms per" in name else " ms"
        print("  %-48s %8.1f%s" % (name, value, unit))
    print("web test: passed in %.0f s" % (time.time() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main())
