#!/usr/bin/env python3
"""Assembles the browser build's site folder from the linked program:

    site.py BUILD_FOLDER SITE_FOLDER ICON_FOLDER SOUND_FOLDER

copies archery.js / .wasm / .data, packs the sound clips into archery-sounds.data (the page
fetches them after the first frame), writes the page with the build's id and file sizes
(for its progress bar) and the sounds' names and sizes, the service worker with the list of
files it keeps offline, the manifest and icons, then a gzip and a brotli copy of every file
that compresses, and prints the size table.
"""

import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
PAGE = os.path.join(ROOT, "platform", "web", "page")
PROGRAM = ["archery.js", "archery.wasm", "archery.data"]
SOUNDS = "archery-sounds.data"
COMPRESSED = (".js", ".wasm", ".data", ".html", ".webmanifest")


def main():
    if len(sys.argv) != 5:
        sys.exit("usage: site.py BUILD_FOLDER SITE_FOLDER ICON_FOLDER SOUND_FOLDER")
    build, site, icons, sounds = sys.argv[1:]
    if os.path.isdir(site):
        shutil.rmtree(site)
    os.makedirs(site)
    digest = hashlib.sha256()
    sizes = {}
    for name in PROGRAM:
        src = os.path.join(build, "app", name)
        if not os.path.isfile(src):
            sys.exit("site.py: %s is missing (the web build did not link)" % src)
        shutil.copyfile(src, os.path.join(site, name))
        sizes[name] = os.path.getsize(src)
        with open(src, "rb") as f:
            digest.update(f.read())
    # The clips one after another, in name order; the page cuts them apart by their sizes.
    clips = []
    with open(os.path.join(site, SOUNDS), "wb") as out:
        for name in sorted(os.listdir(sounds)):
            if not name.endswith(".wav"):
                continue
            with open(os.path.join(sounds, name), "rb") as f:
                data = f.read()
            out.write(data)
            digest.update(name.encode() + data)
            clips.append([name, len(data)])
    if not clips:
        sys.exit("site.py: no sound clips in %s" % sounds)
    for name in ("icon-192.png", "icon-512.png"):
        shutil.copyfile(os.path.join(icons, name), os.path.join(site, name))
    for name in ("page.js", "manifest.webmanifest"):
        with open(os.path.join(PAGE, name), "rb") as f:
            digest.update(f.read())
        shutil.copyfile(os.path.join(PAGE, name), os.path.join(site, name))
    build_id = digest.hexdigest()[:16]

    with open(os.path.join(PAGE, "index.html"), encoding="utf-8") as f:
        page = f.read()
    page = page.replace("@BUILD@", json.dumps({"id": build_id, "files": sizes, "sounds": clips}))
    # The program's files start downloading with the page, before its script has arrived
    # (one round trip less on a slow link); the script's own requests then find them.
    page = page.replace("@PRELOAD@", "\n".join(
        '<link rel="preload" href="%s?v=%s" as="fetch" crossorigin>' % (name, build_id)
        for name in PROGRAM))
    with open(os.path.join(site, "index.html"), "w", encoding="utf-8") as f:
        f.write(page)

    offline = ["./", "index.html", "page.js", "manifest.webmanifest", "icon-192.png",
               "icon-512.png", SOUNDS] + PROGRAM
    with open(os.path.join(PAGE, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("@BUILD_ID@", json.dumps(build_id))
    worker = worker.replace("@FILES@", json.dumps([f for f in offline if f != "./"] + ["."]))
    with open(os.path.join(site, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)

    has_brotli = shutil.which("brotli") is not None
    rows = []
    for name in sorted(os.listdir(site)):
        path = os.path.join(site, name)
        raw = os.path.getsize(path)
        gz = br = None
        if name.endswith(COMPRESSED) or name == "sw.js":
            with open(path, "rb") as f:
                data = f.read()
            with open(path + ".gz", "wb") as f:
                f.write(gzip.compress(data, 9, mtime=0))
            gz = os.path.getsize(path + ".gz")
            if has_brotli:
                subprocess.run(["brotli", "-f", "-q", "11", "-o", path + ".br", path], check=True)
                br = os.path.getsize(path + ".br")
        rows.append((name, raw, gz, br))
    print("web: site %s (build %s)" % (site, build_id))
    print("  %-22s %10s %10s %10s" % ("file", "raw", "gzip", "brotli"))
    tot = [0, 0, 0]
    for name, raw, gz, br in rows:
        print("  %-22s %10d %10s %10s" % (name, raw, gz if gz else "-", br if br else "-"))
        tot[0] += raw
        tot[1] += gz or raw
        tot[2] += br or gz or raw
    print("  %-22s %10d %10d %10d" % ("total", tot[0], tot[1], tot[2]))


if __name__ == "__main__":
    main()
