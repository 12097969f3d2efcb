#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
#   scripts/test.sh                Release build with the default compiler (GCC) in build/
#   scripts/test.sh --sanitize     address + undefined-behaviour build with clang in
#                                  build-sanitize-clang/ (without clang, outside CI: the
#                                  default compiler in build-sanitize/)
#   scripts/test.sh --sanitize-gcc the same sanitizers with GCC in build-sanitize/
# (--sanitize-clang is another name for --sanitize.)
#
# A build only tests what it built: when the checkout changes while the compiler runs (a
# merge or checkout in the same folder), objects made before the change and after it end
# up in one binary with two layouts of the same class. So the build is repeated until the
# checkout stayed the same from its start to its end; ninja rebuilds exactly what the
# change touched.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build
cmake_args=(-DCMAKE_BUILD_TYPE=Release)
compiler=default
case "${1:-}" in
  "") ;;
  --sanitize | --sanitize-clang) compiler=clang ;;
  --sanitize-gcc) compiler=gcc ;;
  *)
    echo "test: unknown option '$1' (use --sanitize or --sanitize-gcc)" >&2
    exit 2
    ;;
esac
if [ "$compiler" != default ]; then
  build_dir=build-sanitize
  cmake_args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DARCHERY_SANITIZE=ON)
fi

scripts/setup.sh
if [ "$compiler" = clang ]; then
  if command -v clang++ >/dev/null 2>&1 && command -v clang >/dev/null 2>&1; then
    build_dir=build-sanitize-clang
    cmake_args+=(-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang)
  elif [ "${CI:-}" = "true" ]; then
    echo "test: clang++ not found; the sanitizer suite needs clang" >&2
    exit 1
  else
    echo "test: clang++ not found; the sanitizer suite is built with the default compiler"
  fi
elif [ "$compiler" = gcc ]; then
  cmake_args+=(-DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc)
fi

# What the checkout holds: the commit, the changed and untracked files, and their changes.
checkout_state() {
  if git rev-parse --git-dir >/dev/null 2>&1; then
    {
      git rev-parse HEAD 2>/dev/null || true
      git status --porcelain=v1 --untracked-files=all
      git diff HEAD --binary 2>/dev/null || true
    } | sha1sum
  else
    echo "not a git checkout"
  fi
}

cmake -S . -B "$build_dir" -G Ninja "${cmake_args[@]}"
for attempt in 1 2 3 4; do
  before=$(checkout_state)
  cmake --build "$build_dir"
  [ "$(checkout_state)" = "$before" ] && break
  if [ "$attempt" = 4 ]; then
    echo "test: the checkout kept changing during the build; not testing a mixed build" >&2
    exit 1
  fi
  echo "test: the checkout changed during the build; building again"
done

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"
