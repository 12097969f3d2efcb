#!/usr/bin/env bash
# Installs every build, test and screenshot dependency by Debian package name; with --web,
# those of the browser build instead (scripts/web/install.sh calls it so, then fetches the
# source packages). Safe to run again: packages that are already installed are skipped.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  clang-format clang-tidy
  libbullet-dev librecast-dev
  libsdl2-dev libopenal-dev libgl-dev libegl-dev libgl1-mesa-dri libglx-mesa0
  libglm-dev nlohmann-json3-dev libcli11-dev libimgui-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth fonts-dejavu-core
  clang libclang-rt-14-dev
  python3-numpy sox
)

# The browser build: Debian's Emscripten, the browser and DevTools client of its test, the
# compressors and font cutter of its page, the header-only libraries it copies.
WEB_PACKAGES=(
  emscripten chromium python3-websocket brotli python3-fonttools dpkg-dev xz-utils sox
  libglm-dev nlohmann-json3-dev libcli11-dev libstb-dev fonts-dejavu-core
)
if [ "${1:-}" = "--web" ]; then
  PACKAGES=("${WEB_PACKAGES[@]}")
fi

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all dependencies present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
