#!/usr/bin/env bash
# Checks that the C++ sources changed on this branch are formatted by the repository's
# .clang-format (clang-format --dry-run -Werror). "Changed" means changed since the branch
# left main: the merge base with main (or origin/main in a fresh clone). On main itself, or
# when neither is known, the last commit; when there is no history to compare with (a
# shallow clone of one commit), every tracked source is checked.
#
#   scripts/check_format.sh            # sources changed since the merge base, or the last commit
#   scripts/check_format.sh BASE       # sources changed since the commit BASE
#   scripts/check_format.sh --all      # every tracked source
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null 2>&1; then
  echo "format: clang-format not found (scripts/setup.sh installs it)" >&2
  exit 1
fi

base=""
if [ "${1:-}" = "--all" ]; then
  base=""
elif [ -n "${1:-}" ]; then
  base=$(git rev-parse --verify --quiet "$1^{commit}") || {
    echo "format: '$1' is not a commit" >&2
    exit 2
  }
else
  head=$(git rev-parse HEAD)
  for ref in main origin/main; do
    if git rev-parse --verify --quiet "$ref^{commit}" >/dev/null; then
      candidate=$(git merge-base HEAD "$ref" || true)
      if [ -n "$candidate" ] && [ "$candidate" != "$head" ]; then
        base=$candidate
        break
      fi
    fi
  done
  if [ -z "$base" ]; then
    base=$(git rev-parse --verify --quiet "HEAD~1^{commit}" || true)
  fi
fi

files=()
if [ -n "$base" ]; then
  # Added, copied, modified or renamed sources that still exist.
  while IFS= read -r -d '' f; do
    files+=("$f")
  done < <(git diff -z --name-only --diff-filter=ACMR "$base" -- '*.cpp' '*.h')
  what="changed since $(git rev-parse --short "$base")"
else
  while IFS= read -r -d '' f; do
    files+=("$f")
  done < <(git ls-files -z -- '*.cpp' '*.h')
  what="tracked"
fi

if [ ${#files[@]} -eq 0 ]; then
  echo "format: no C++ sources $what"
  exit 0
fi
if ! clang-format --dry-run -Werror "${files[@]}"; then
  echo "format: run clang-format -i on the files above" >&2
  exit 1
fi
echo "format: ${#files[@]} C++ source(s) $what are formatted"
