#!/usr/bin/env bash
# Installs what the browser build needs, skipping what is already there: the Debian
# packages (scripts/setup.sh --web), then the source packages of SDL2, Bullet and Dear
# ImGui, unpacked into the folder given as $1. Safe to run again.
set -euo pipefail
SRC_DIR=${1:?usage: install.sh SOURCE_FOLDER}
mkdir -p "$SRC_DIR"
SRC_DIR=$(cd "$SRC_DIR" && pwd)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

"$(dirname "$0")/../setup.sh" --web

# Source packages need a deb-src entry beside every deb entry. Debian 12 keeps its entries
# in deb822 files (sources.list.d/*.sources) or the one-line sources.list; the copies go into
# a file of their own, written once.
SRC_LIST=/etc/apt/sources.list.d/archery-web-src.sources
added_sources=0
if [ ! -f "$SRC_LIST" ] && ! grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  tmp=$(mktemp)
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # Only Debian's own archives carry the source packages.
    awk 'BEGIN{RS="";ORS="\n\n"} /Types:[^\n]*deb/ && /debian/ {sub(/Types:[^\n]*/,"Types: deb-src"); print}' "$f" >>"$tmp"
  done
  if [ -f /etc/apt/sources.list ]; then
    grep -E '^deb[[:space:]]' /etc/apt/sources.list | grep debian |
      sed -E 's/^deb[[:space:]]+(\[[^]]*\][[:space:]]+)?(\S+)[[:space:]]+(\S+)[[:space:]]+(.*)$/Types: deb-src\nURIs: \2\nSuites: \3\nComponents: \4\n/' >>"$tmp" || true
  fi
  if [ ! -s "$tmp" ]; then
    echo "web: no Debian deb entry found to mirror as deb-src" >&2
    rm -f "$tmp"
    exit 1
  fi
  $SUDO install -m 644 "$tmp" "$SRC_LIST"
  rm -f "$tmp"
  added_sources=1
fi

need_sources=0
for p in libsdl2 bullet imgui; do
  compgen -G "$SRC_DIR/$p-[0-9]*/" >/dev/null || need_sources=1
done

if [ $need_sources = 1 ] && [ $added_sources = 1 ]; then
  $SUDO apt-get update -qq
fi

if [ $need_sources = 1 ]; then
  mkdir -p "$SRC_DIR"
  for p in libsdl2 bullet imgui; do
    compgen -G "$SRC_DIR/$p-[0-9]*/" >/dev/null && continue
    echo "web: fetching the source package $p"
    if ! (cd "$SRC_DIR" && apt-get source -qq "$p" >/dev/null 2>"$SRC_DIR/$p.log"); then
      # The package lists may predate the deb-src entry.
      $SUDO apt-get update -qq
      (cd "$SRC_DIR" && apt-get source -qq "$p" >/dev/null)
    fi
  done
fi
