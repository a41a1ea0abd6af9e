#!/bin/sh
# The window's action, tool bar and menu icons are drawn here as SVG on a
# 32 px grid; the program loads the PNGs made from them at twice that size,
# so tool bar icons stay sharp up to 64 px and on HiDPI screens.
# Run after changing an SVG: ./render.sh (needs libvips-tools).
set -eu
cd "$(dirname "$0")"
for svg in *.svg actions/*.svg; do
  out="../images/${svg%.svg}.png"
  mkdir -p "$(dirname "$out")"
  vips svgload "$svg" "$out" --scale 2
done
