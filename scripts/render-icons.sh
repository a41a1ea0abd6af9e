#!/bin/sh
# The program's icons are drawn as SVG in an icons/ folder beside the library
# that ships them; the PNGs the program loads go to the images/ folder next to
# it, at twice the size each SVG is drawn at, so they stay sharp on HiDPI
# screens. Run after changing an SVG: scripts/render-icons.sh [icons folder...]
# (needs libvips-tools). Without arguments every icons/ folder under src/ is
# rendered.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ "$#" -eq 0 ]; then
  set -- $(find "$root/src" -type d -name icons | sort)
fi
for dir in "$@"; do
  (
    cd "$dir"
    for svg in $(find . -name '*.svg' | sort); do
      out="../images/${svg#./}"
      out="${out%.svg}.png"
      mkdir -p "$(dirname "$out")"
      vips svgload "$svg" "$out" --scale 2
    done
  )
done
