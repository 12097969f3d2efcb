#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
#   scripts/test.sh              Release build in build/
#   scripts/test.sh --sanitize   address + undefined-behaviour build (GCC) in build-sanitize/
#   scripts/test.sh --sanitize-clang
#                                the same with clang in build-sanitize-clang/ (not in CI yet:
#                                its suite crashes while tearing worlds down, under study)
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build
cmake_args=(-DCMAKE_BUILD_TYPE=Release)
use_clang=false
if [ "${1:-}" = "--sanitize" ] || [ "${1:-}" = "--sanitize-clang" ]; then
  [ "${1:-}" = "--sanitize-clang" ] && use_clang=true
  build_dir=build-sanitize
  cmake_args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DARCHERY_SANITIZE=ON)
fi

scripts/setup.sh
if $use_clang; then
  if command -v clang++ >/dev/null 2>&1 && command -v clang >/dev/null 2>&1; then
    build_dir=build-sanitize-clang
    cmake_args+=(-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang)
  elif [ "${CI:-}" = "true" ]; then
    echo "test: clang++ not found; --sanitize-clang needs clang" >&2
    exit 1
  else
    echo "test: clang++ not found; the sanitizer suite is built with the default compiler"
  fi
fi
cmake -S . -B "$build_dir" -G Ninja "${cmake_args[@]}"
cmake --build "$build_dir"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"
