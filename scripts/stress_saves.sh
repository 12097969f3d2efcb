#!/usr/bin/env bash
# Many copies of the game at once on one data folder, killed at random moments (SIGKILL
# mostly, SIGTERM sometimes). After every round the store must be a readable JSON object,
# never set aside, with the saved level and the session count never going back.
#
#   scripts/stress_saves.sh [rounds] [copies]     (default 40 rounds of 8 copies)
#
# Uses build/app/archery (scripts/test.sh builds it).
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-40}"
copies="${2:-8}"
binary="${ARCHERY_BINARY:-build/app/archery}"
data="$(mktemp -d /tmp/archery-stress-XXXXXX)"
trap 'rm -rf "$data"' EXIT

printf '{"Level": 7, "CurrentLevelNumber": 6, "Analytics_SessionCounter": 0}\n' >"$data/prefs.json"
last_sessions=0
runs=0
for round in $(seq 1 "$rounds"); do
  # The shell reports every killed copy on its standard error; those reports are noise.
  {
    pids=()
    for c in $(seq 1 "$copies"); do
      "$binary" --headless --frames 100000000 --data-dir "$data" --seed "$c" >/dev/null 2>&1 &
      pids+=($!)
    done
    for pid in "${pids[@]}"; do
      sleep "0.$(printf '%03d' $((RANDOM % 300)))"
      if [ $((RANDOM % 4)) -eq 0 ]; then kill -TERM "$pid" 2>/dev/null || true
      else kill -KILL "$pid" 2>/dev/null || true; fi
    done
    for pid in "${pids[@]}"; do wait "$pid" || true; done
  } 2>/dev/null
  runs=$((runs + copies))

  if ls "$data"/prefs.json.damaged-* >/dev/null 2>&1; then
    echo "stress: round $round: the store was set aside" >&2; exit 1
  fi
  sessions="$(python3 - "$data/prefs.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
assert isinstance(doc, dict), "not an object"
assert doc.get("Level") == 7 and doc.get("CurrentLevelNumber") == 6, "the level was lost: %r" % doc
print(doc.get("Analytics_SessionCounter", 0))
PY
)" || { echo "stress: round $round: the store is damaged or lost its level" >&2; exit 1; }
  if [ "$sessions" -lt "$last_sessions" ]; then
    echo "stress: round $round: the session count went back ($last_sessions -> $sessions)" >&2
    exit 1
  fi
  last_sessions="$sessions"
done
leftovers=$(ls "$data" | grep -c '^prefs.json.tmp' || true)
echo "stress: $runs runs in $rounds rounds of $copies copies: the store was always whole," \
  "never set aside; $last_sessions sessions counted; $leftovers temporary files left by kills"
