#!/bin/sh
# The tree's icons are drawn here as SVG; the program loads the PNGs made
# from them at twice their 16 px size, so they stay sharp on HiDPI screens.
# Run after changing an SVG: ./render.sh (needs libvips-tools).
set -eu
cd "$(dirname "$0")"
mkdir -p ../images
for svg in *.svg; do
  vips svgload "$svg" "../images/${svg%.svg}.png" --scale 2
done
