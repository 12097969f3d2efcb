#!/usr/bin/env bash
# Compiles the game's C/C++ dependencies for WebAssembly into one prefix:
#   deps.sh SOURCE_FOLDER BUILD_FOLDER  ->  prints the prefix
# SDL2 and Bullet come from the Debian source packages unpacked in
# SOURCE_FOLDER (scripts/web/install.sh), Recast/Detour from its upstream archive, the
# header-only libraries from the host's Debian -dev packages (copied: the host's
# /usr/include must never reach an Emscripten compile). The prefix is stamped with the
# versions and this script's own text, so a second build in the same tree reuses it and a
# changed recipe builds afresh (in the same place).
set -euo pipefail
SRC_DIR=$(cd "${1:?usage: deps.sh SOURCE_FOLDER BUILD_FOLDER}" && pwd)
OUT_DIR=${2:?usage: deps.sh SOURCE_FOLDER BUILD_FOLDER}
mkdir -p "$OUT_DIR"
OUT_DIR=$(cd "$OUT_DIR" && pwd)
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
JOBS=${WEB_JOBS:-$(($(nproc) < 6 ? $(nproc) : 6))}
# The three libraries build side by side and share the jobs: about JOBS compiles at a time.
HALF_JOBS=$(((JOBS + 1) / 2))
QUARTER_JOBS=$(((JOBS + 3) / 4))
RECAST_COMMIT=e75adf86f91eb3082220085e42dda62679f9a3ea
RECAST_SHA256=8a7e77819f2e4b6f979eb098846bd6ccf072279cf73b0d07d4d69d06ede1b546
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
export EMCC_SKIP_SANITY_CHECK=1

one_dir() {  # the single unpacked source folder of a Debian source package
  local d
  d=$(compgen -G "$SRC_DIR/$1-[0-9]*/" | head -n 1) || true
  [ -n "$d" ] || { echo "web: no unpacked source of $1 in $SRC_DIR (run scripts/web/install.sh)" >&2; exit 1; }
  echo "${d%/}"
}
SDL_SRC=$(one_dir libsdl2)
BULLET_SRC=$(one_dir bullet)

# The Recast archive: an explicit path, the shared folder beside the clone, or upstream.
find_recast() {
  local name="recastnavigation-$RECAST_COMMIT.tar.gz" c
  for c in "${RECAST_SOURCE_ARCHIVE:-}" "$ROOT/../shared/deps/$name" \
    "$(git -C "$ROOT" rev-parse --path-format=absolute --git-common-dir 2>/dev/null)/../../shared/deps/$name"; do
    [ -n "$c" ] && [ -f "$c" ] && { echo "$c"; return; }
  done
  mkdir -p "$OUT_DIR/download"
  c="$OUT_DIR/download/$name"
  if [ ! -f "$c" ]; then
    echo "web: downloading Recast/Detour $RECAST_COMMIT" >&2
    curl -fsSL -o "$c.part" "https://github.com/recastnavigation/recastnavigation/archive/$RECAST_COMMIT.tar.gz"
    mv "$c.part" "$c"
  fi
  echo "$c"
}
RECAST_ARCHIVE=$(find_recast)
echo "$RECAST_SHA256  $RECAST_ARCHIVE" | sha256sum -c --quiet - >&2 ||
  { echo "web: $RECAST_ARCHIVE is not the expected Recast/Detour archive" >&2; exit 1; }

EMCC_VERSION=$(emcc --version 2>/dev/null | head -n 1)
KEY=$(printf '%s\n' "$EMCC_VERSION" "$(basename "$SDL_SRC")" "$(basename "$BULLET_SRC")" "$RECAST_COMMIT" "$(dpkg-query -W libglm-dev nlohmann-json3-dev libcli11-dev libstb-dev 2>/dev/null)" \
  "$(cat "$0")" | sha256sum | cut -c1-12)
# One prefix whose path never changes (so the game's build folder stays valid), stamped
# with the key of what is in it.
PREFIX="$OUT_DIR/prefix"
if [ -f "$PREFIX/.done" ] && [ "$(cat "$PREFIX/.done")" = "$KEY" ]; then
  echo "$PREFIX"
  exit 0
fi
rm -rf "$PREFIX" "$OUT_DIR/work"
mkdir -p "$PREFIX/include" "$OUT_DIR/work"
WORK="$OUT_DIR/work"
started=$(date +%s)

# Header-only libraries. Headers keep their files' times here and below, so that building
# the prefix afresh does not make the game's own build compile everything again.
cp -rp /usr/include/glm /usr/include/nlohmann /usr/include/CLI /usr/include/stb "$PREFIX/include/"

CMAKE_COMMON=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX"
  -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=BOTH)

# SDL's configure results are preset for the versions they were taken from.
SDL_PRESET=()
if [ "$(basename "$SDL_SRC")" = "libsdl2-2.26.5+dfsg" ] && [[ "$EMCC_VERSION" == *" 3.1.6 "* ]]; then
  SDL_PRESET=(-C "$ROOT/scripts/web/sdl-configure-cache.cmake")
fi

# SDL2: video, events and timers. Every other subsystem is off, which also skips most of
# its configure checks (each one a full emcc run). Audio stays on: SDL reads the WAV
# clips (the sound itself goes through Emscripten's OpenAL).
(
  emcmake cmake "${SDL_PRESET[@]}" -S "$SDL_SRC" -B "$WORK/sdl" "${CMAKE_COMMON[@]}" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
    -DSDL_AUDIO=ON -DSDL_VIDEO=ON -DSDL_RENDER=OFF -DSDL_EVENTS=ON -DSDL_TIMERS=ON \
    -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF \
    -DSDL_FILESYSTEM=ON -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_CPUINFO=ON -DSDL_ATOMIC=ON \
    -DSDL_LOADSO=OFF -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=OFF -DSDL_DUMMYVIDEO=OFF \
    -DSDL_OFFSCREEN=OFF -DSDL_ASSEMBLY=OFF -DSDL_SSE=OFF -DSDL_MMX=OFF -DSDL_3DNOW=OFF \
    -DSDL_ALTIVEC=OFF -DSDL_ARMSIMD=OFF -DSDL_ARMNEON=OFF -DSDL_INSTALL_TESTS=OFF \
    -DSDL2_DISABLE_SDL2MAIN=ON -DSDL_STATIC_PIC=OFF >"$WORK/sdl-configure.log" 2>&1 ||
    { tail -n 40 "$WORK/sdl-configure.log" >&2; exit 1; }
  if [ ${#SDL_PRESET[@]} -eq 0 ]; then
    grep -E '^(HAVE_|LIBC_IS_|STDC_HEADERS)[A-Za-z0-9_]*:INTERNAL=' "$WORK/sdl/CMakeCache.txt" |
      sed -E 's/^([A-Za-z0-9_]+):INTERNAL=(.*)$/set(\1 "\2" CACHE INTERNAL "")/' >"$OUT_DIR/sdl-configure-cache.cmake"
  fi
  cmake --build "$WORK/sdl" -j "$HALF_JOBS" >"$WORK/sdl-build.log" 2>&1 || { tail -n 40 "$WORK/sdl-build.log" >&2; exit 1; }
  cmake --install "$WORK/sdl" >/dev/null
) &
sdl_job=$!

# Bullet 2 at single precision, as Debian's libbullet-dev: the collision, dynamics and
# linear-math libraries only.
(
  emcmake cmake -S "$BULLET_SRC" -B "$WORK/bullet" "${CMAKE_COMMON[@]}" \
    -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_PYBULLET=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DBUILD_SHARED_LIBS=OFF -DINSTALL_LIBS=ON \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_EGL=OFF >"$WORK/bullet-configure.log" 2>&1 ||
    { tail -n 40 "$WORK/bullet-configure.log" >&2; exit 1; }
  cmake --build "$WORK/bullet" -j "$HALF_JOBS" --target BulletDynamics BulletCollision LinearMath \
    >"$WORK/bullet-build.log" 2>&1 || { tail -n 40 "$WORK/bullet-build.log" >&2; exit 1; }
  mkdir -p "$PREFIX/lib" "$PREFIX/include/bullet"
  find "$WORK/bullet" -name 'libBulletDynamics.a' -o -name 'libBulletCollision.a' -o -name 'libLinearMath.a' |
    xargs -I{} cp {} "$PREFIX/lib/"
  (cd "$BULLET_SRC/src" && find . -name '*.h' -print0 | tar --null -cf - -T -) | tar -xf - -C "$PREFIX/include/bullet"
) &
bullet_job=$!

# Recast, Detour and DetourCrowd, with the headers in include/recastnavigation as Debian
# installs them. They neither throw nor catch (their allocators report failure by a null
# pointer), so they are compiled without exception support and link into the game whichever
# exception handling it uses.
(
  tar xzf "$RECAST_ARCHIVE" -C "$WORK"
  RS="$WORK/recastnavigation-$RECAST_COMMIT"
  for f in Recast/Include/Recast.h Detour/Include/DetourNavMesh.h DetourCrowd/Include/DetourCrowd.h; do
    [ -f "$RS/$f" ] || { echo "web: $RECAST_ARCHIVE lacks $f" >&2; exit 1; }
  done
  mkdir -p "$PREFIX/include/recastnavigation" "$PREFIX/lib"
  for lib in Recast Detour DetourCrowd; do
    cp -p "$RS/$lib/Include/"*.h "$PREFIX/include/recastnavigation/"
    mkdir -p "$WORK/recast-$lib"
    for src in "$RS/$lib/Source/"*.cpp; do
      echo "$WORK/recast-$lib/$(basename "$src" .cpp).o $src"
    done
  done | xargs -P "$QUARTER_JOBS" -n 2 sh -c 'em++ -O2 -std=c++17 -fno-exceptions -I'"$PREFIX/include/recastnavigation"' -c "$1" -o "$0"'
  for lib in Recast Detour DetourCrowd; do
    emar rcs "$PREFIX/lib/lib$lib.a" "$WORK/recast-$lib/"*.o
  done
) &
recast_job=$!

wait $sdl_job
wait $bullet_job
wait $recast_job
rm -rf "$WORK"
echo "$KEY" >"$PREFIX/.done"
echo "web: dependencies built in $(($(date +%s) - started)) s into $PREFIX" >&2
echo "$PREFIX"
