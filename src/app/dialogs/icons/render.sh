#!/bin/sh
# The welcome window's header picture and big button icons are drawn here
# as SVG.
# The program loads the PNGs made from them at twice the size each SVG is
# drawn at, so they stay sharp on HiDPI screens.
# Run after changing an SVG: ./render.sh (needs libvips-tools).
set -eu
cd "$(dirname "$0")"
for svg in $(find . -name '*.svg' | sort); do
  out="../images/${svg#./}"
  out="${out%.svg}.png"
  mkdir -p "$(dirname "$out")"
  vips svgload "$svg" "$out" --scale 2
done
