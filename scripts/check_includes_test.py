#!/usr/bin/env python3
"""Cases for check_includes.py: small source trees written to a temporary folder, each with
the breaches it must report (by a fragment of the message) or none."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_includes  # noqa: E402


def write_tree(root, files):
    for path, includes in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write("#pragma once\n" + "".join(f'#include "{h}"\n' for h in includes))


CASES = [
    # (name, {file: [headers it includes]}, [fragments expected, one problem each])
    ("ui reading render is the allowed direction",
     {"platform/ui/graphic.h": ["platform/render/color.h"], "platform/render/color.h": []},
     []),
    ("a folder nested in a module belongs to it and cannot hide a cycle",
     {"platform/render/frame/collector.cpp": ["platform/ui/canvas.h"],
      "platform/ui/canvas.h": ["platform/render/ray.h"], "platform/render/ray.h": []},
     ["render never reads the interface", "cycle render -> ui -> render"]),
    ("a nested folder may read its own module",
     {"platform/render/frame/collector.cpp": ["platform/render/camera.h"],
      "platform/render/camera.h": ["platform/render/frame/data.h"],
      "platform/render/frame/data.h": []},
     []),
    ("render reading the interface is refused even without a cycle",
     {"platform/render/renderer.cpp": ["platform/ui/text.h"], "platform/ui/text.h": []},
     ["render never reads the interface"]),
    ("a cycle through three modules is named with the files that make it",
     {"platform/scene/world.h": ["platform/input/input.h"],
      "platform/input/input.h": ["platform/core/time.h"],
      "platform/core/time.h": ["platform/scene/clock.h"], "platform/scene/clock.h": []},
     ["cycle core -> scene -> input -> core"]),
    ("a frame module reading render and ui makes no cycle",
     {"platform/frame/collector.cpp": ["platform/ui/canvas.h", "platform/render/camera.h"],
      "platform/ui/canvas.h": ["platform/render/color.h"], "platform/render/camera.h": [],
      "platform/render/color.h": []},
     []),
    ("a layer never includes one above it",
     {"platform/core/log.h": ["game/core/money.h"], "game/core/money.h": []},
     ["platform includes game/core/money.h from the game layer above it"]),
    ("only the desktop front end includes SDL or GL; audio may read WAV files with SDL",
     {"platform/render/mesh.cpp": ["SDL.h"], "platform/audio/clip.cpp": ["SDL.h"],
      "platform/desktop/window.cpp": ["SDL.h", "GL/gl.h"]},
     ["platform/render/mesh.cpp: includes SDL.h outside platform/desktop"]),
    ("only app/ includes the desktop front end",
     {"game/ui/hud.cpp": ["platform/desktop/window.h"], "app/main.cpp":
      ["platform/desktop/window.h"], "platform/desktop/window.h": []},
     ["only app/ includes the desktop front end"]),
]


class CheckIncludesTest(unittest.TestCase):
    def test_cases(self):
        for name, files, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                write_tree(root, files)
                problems = check_includes.check(root)
                self.assertEqual(len(problems), len(expected), "\n".join(problems))
                for fragment in expected:
                    self.assertTrue(any(fragment in p for p in problems),
                                    f"'{fragment}' not among:\n" + "\n".join(problems))


if __name__ == "__main__":
    unittest.main()
