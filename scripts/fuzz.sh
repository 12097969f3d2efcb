#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour sanitizers) in
# build-fuzz/ and runs each for a bounded time, seeded from the shipped content.
#
#   scripts/fuzz.sh                 # every target, 60 s each, one after the other
#   scripts/fuzz.sh 600             # every target, 10 minutes each
#   scripts/fuzz.sh 3600 level_file_fuzzer
#
# A finding stops its target and leaves crash-*/timeout-* files in build-fuzz/findings/;
# the script then exits non-zero. The growing corpus is kept in build-fuzz/corpus/.
# FUZZ_SEED fixes libFuzzer's random seed (CI uses one, so a run on the same sources
# mutates the same way and a finding can be replayed); unset, each run draws its own.
# A finding worth keeping goes into the target's seed folder as a regression input.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(level_file_fuzzer level_list_fuzzer preference_store_fuzzer nav_mesh_file_fuzzer variants_fuzzer)
fi

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ not found (scripts/setup.sh installs it)" >&2
  exit 1
fi

if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
else
  launcher=()
fi
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DARCHERY_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" >/dev/null
cmake --build build-fuzz -j"${FUZZ_JOBS:-8}" --target "${targets[@]}"

seed_dir() {
  case "$1" in
    level_file_fuzzer) echo "content/levels" ;;
    level_list_fuzzer) echo "content/levels" ;;
    preference_store_fuzzer) echo "fuzz/corpus/preference_store" ;;
    nav_mesh_file_fuzzer) echo "fuzz/corpus/nav_mesh_file" ;;
    variants_fuzzer) echo "content" ;;
  esac
}

# Baked meshes are binary and larger than the JSON files.
fuzz_flags() {
  case "$1" in
    nav_mesh_file_fuzzer) echo "-max_len=65536" ;;
    *) echo "-dict=fuzz/json.dict -max_len=16384" ;;
  esac
}

mkdir -p build-fuzz/findings
status=0
for target in "${targets[@]}"; do
  corpus="build-fuzz/corpus/${target}"
  mkdir -p "$corpus"
  seeds="$(seed_dir "$target")"
  # Shipped content is the seed; level files also seed the store (nested JSON objects).
  cp -n "$seeds"/*.json "$seeds"/*.navmesh "$corpus"/ 2>/dev/null || true
  [ "$target" = preference_store_fuzzer ] && cp -n content/levels/*.json "$corpus"/ 2>/dev/null || true
  echo "fuzz: ${target} for ${seconds} s"
  if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "build-fuzz/fuzz/${target}" "$corpus" $(fuzz_flags "$target") -max_total_time="$seconds" \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -seed="${FUZZ_SEED:-0}" \
    -artifact_prefix="build-fuzz/findings/${target}-" 2>"build-fuzz/${target}.log"; then
    echo "fuzz: ${target} found a problem:" >&2
    tail -n 40 "build-fuzz/${target}.log" >&2
    status=1
  fi
  grep -E "stat::number_of_executed_units|Done [0-9]+ runs" "build-fuzz/${target}.log" | tail -n 2 || true
done
exit $status
