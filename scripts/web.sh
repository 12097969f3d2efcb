#!/usr/bin/env bash
# The game in a web browser (WebAssembly + WebGL 2). Installs what is missing (Debian's
# Emscripten, the source packages of the C/C++ libraries), compiles those libraries and
# the game into build-web/, assembles the page in build-web/site/ and serves it.
#
#   scripts/web.sh                  build, then serve on http://127.0.0.1:8080/
#   scripts/web.sh --host 0.0.0.0   serve to other machines (a phone on the same network)
#   scripts/web.sh --port 9000      another port
#   scripts/web.sh --build          only build: the page is build-web/site/index.html
#   scripts/web.sh --test           build, then play it in headless Chromium (CI's check;
#                                   screenshots go to build-web/shots/)
#
# Safe to run again: installed packages, unpacked sources, compiled libraries and icons are
# kept and reused while their versions are unchanged.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
HOST=127.0.0.1
PORT=8080
SERVE=1
TEST=0
while [ $# -gt 0 ]; do
  case "$1" in
    --build) SERVE=0 ;;
    --test) SERVE=0; TEST=1 ;;
    --host) HOST=${2:?--host needs an address}; shift ;;
    --port) PORT=${2:?--port needs a number}; shift ;;
    -h|--help) sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
  shift
done
case "$PORT" in ''|*[!0-9]*) echo "web.sh: --port needs a number" >&2; exit 2 ;; esac

OUT=$ROOT/build-web
JOBS=${WEB_JOBS:-$(($(nproc) < 6 ? $(nproc) : 6))}
export WEB_JOBS=$JOBS
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
export EMCC_SKIP_SANITY_CHECK=1
started=$(date +%s)

scripts/web/install.sh "$OUT/src"
PREFIX=$(scripts/web/deps.sh "$OUT/src" "$OUT/deps")
IMGUI_DIR=$(compgen -G "$OUT/src/imgui-[0-9]*/" | head -n 1)
IMGUI_DIR=${IMGUI_DIR%/}
deps_done=$(date +%s)

# The interface fonts, cut to the characters the interface draws (Basic Latin and
# Latin-1, what its font atlas loads).
FONTS=$OUT/fonts
if [ ! -f "$FONTS/.done" ]; then
  rm -rf "$FONTS"
  mkdir -p "$FONTS"
  for f in DejaVuSans DejaVuSans-Bold; do
    /usr/bin/python3 -m fontTools.subset "/usr/share/fonts/truetype/dejavu/$f.ttf" --unicodes="U+0020-007E,U+00A0-00FF" \
      --layout-features='' --no-hinting --desubroutinize --output-file="$FONTS/$f.ttf"
  done
  touch "$FONTS/.done"
fi

# The sound clips as IMA ADPCM (a quarter of the 16-bit size; SDL's WAV reader decodes
# it), made again only when the clips change. The page fetches them after the first frame.
SOUND_KEY=$(cat content/sounds/*.wav | sha256sum | cut -c1-12)
SOUNDS=$OUT/sounds-$SOUND_KEY
if [ ! -f "$SOUNDS/.done" ]; then
  rm -rf "$OUT"/sounds-*
  mkdir -p "$SOUNDS"
  for f in content/sounds/*.wav; do
    sox "$f" -e ima-adpcm "$SOUNDS/$(basename "$f")"
  done
  touch "$SOUNDS/.done"
fi

# The home-screen icons, drawn again only when the sprite script changes.
ICON_KEY=$(sha256sum scripts/make_sprites.py | cut -c1-12)
ICONS=$OUT/icons-$ICON_KEY
if [ ! -f "$ICONS/icon-512.png" ]; then
  rm -rf "$OUT"/icons-*
  python3 scripts/make_sprites.py --app-icons "$ICONS" >/dev/null
fi

if [ ! -f "$OUT/game/build.ninja" ]; then
  emcmake cmake -S . -B "$OUT/game" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DARCHERY_WEB_PREFIX="$PREFIX" -DARCHERY_WEB_IMGUI_DIR="$IMGUI_DIR" \
    -DARCHERY_WEB_FONT_DIR="$FONTS" >"$OUT/configure.log" 2>&1 ||
    { tail -n 30 "$OUT/configure.log" >&2; exit 1; }
else
  cmake "$OUT/game" -DARCHERY_WEB_PREFIX="$PREFIX" -DARCHERY_WEB_IMGUI_DIR="$IMGUI_DIR" \
    -DARCHERY_WEB_FONT_DIR="$FONTS" >"$OUT/configure.log" 2>&1 ||
    { tail -n 30 "$OUT/configure.log" >&2; exit 1; }
fi
cmake --build "$OUT/game" -j "$JOBS" --target archery
python3 scripts/web/site.py "$OUT/game" "$OUT/site" "$ICONS" "$SOUNDS"
echo "web: dependencies $((deps_done - started)) s, game and page $(($(date +%s) - deps_done)) s"
echo "web: the page is $OUT/site/index.html"

if [ $TEST = 1 ]; then
  # Debian's python3-websocket is a module of the system Python.
  /usr/bin/python3 scripts/web/browser_test.py "$OUT/site" "$OUT/shots"
  echo "web: built and tested in $(($(date +%s) - started)) s"
fi

if [ $SERVE = 1 ]; then
  exec python3 scripts/web/serve.py "$OUT/site" --host "$HOST" --port "$PORT"
fi
