#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it: in a window when a display is
# present, otherwise headless. Extra arguments go to `archery` (see `archery --help`).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --target archery
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec build/app/archery --headless "$@"
fi
exec build/app/archery "$@"
