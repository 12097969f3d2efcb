#!/usr/bin/env python3
"""Checks the include rules between the project's layers.

Layers point one way: app -> content -> game -> platform. A file may include its own
layer and the ones below it, never one above. Inside platform/ each top-level folder is
one module, whatever folders it holds (platform/render/x/ belongs to render), and the
modules must form no include cycle: ui may read render (colours, rays, cameras), frame
reads both, and render never reads ui. Only platform/desktop may include SDL or GL
(platform/audio reads WAV files with SDL, nothing else of it). Prints every breach and
exits 1 when there is one.
"""

import os
import re
import sys

LAYERS = ["platform", "game", "content", "app"]
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]', re.MULTILINE)
WINDOW_HEADERS = ("SDL", "GL/", "imgui", "backends/imgui")
# Directions between platform modules that must never be taken, even without a cycle.
FORBIDDEN = {
    ("render", "ui"): "render never reads the interface (ui reads render; frame reads both)",
}


def sources(root):
    for layer in LAYERS:
        for base, _, files in os.walk(os.path.join(root, layer)):
            for name in files:
                if name.endswith((".h", ".cpp")):
                    path = os.path.join(base, name)
                    yield os.path.relpath(path, root).replace(os.sep, "/")


def includes(root, path):
    with open(os.path.join(root, path), encoding="utf-8") as f:
        return INCLUDE.findall(f.read())


def find_cycles(graph):
    """Every elementary cycle found by a depth-first walk, as module lists."""
    cycles, state, stack = [], {}, []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == "open":
                cycles.append(stack[stack.index(nxt):] + [nxt])
            elif nxt not in state:
                visit(nxt)
        stack.pop()
        state[node] = "done"

    for node in sorted(graph):
        if node not in state:
            visit(node)
    return cycles


def platform_module(path):
    """The platform module of a file or header path ("platform/render/x/a.h" -> "render"),
    or None when the path is not inside a platform folder."""
    parts = path.split("/")
    return parts[1] if len(parts) >= 3 and parts[0] == "platform" else None


def check(root):
    """Every breach of the rules in the tree at `root`, as messages."""
    problems = []
    modules = {}  # platform module -> {module it includes: example "file -> header"}
    for path in sources(root):
        layer = path.split("/")[0]
        rank = LAYERS.index(layer)
        module = platform_module(path)
        for header in includes(root, path):
            top = header.split("/")[0]
            if top in LAYERS:
                if LAYERS.index(top) > rank:
                    problems.append(f"{path}: {layer} includes {header} from the {top} layer above it")
                if header.startswith("platform/desktop/") and layer != "app" and module != "desktop":
                    problems.append(f"{path}: only app/ includes the desktop front end ({header})")
                target = platform_module(header)
                if module and target and target != module:
                    modules.setdefault(module, {}).setdefault(target, f"{path} -> {header}")
                    if (module, target) in FORBIDDEN:
                        problems.append(f"{path}: includes {header}: {FORBIDDEN[(module, target)]}")
            elif (header.startswith(WINDOW_HEADERS) and module != "desktop" and layer != "app"
                  and not (module == "audio" and header.startswith("SDL"))):
                problems.append(f"{path}: includes {header} outside platform/desktop")
    for cycle in find_cycles({m: set(t) for m, t in modules.items()}):
        steps = [modules[a][b] for a, b in zip(cycle, cycle[1:])]
        problems.append("platform modules form a cycle " + " -> ".join(cycle) + ":\n    " +
                        "\n    ".join(steps))
    return problems


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), ".."))
    problems = check(root)
    for p in problems:
        print(p)
    if problems:
        print(f"check_includes: {len(problems)} problem(s)")
        return 1
    print("check_includes: layers and platform modules are in order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
