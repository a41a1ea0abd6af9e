#!/usr/bin/env bash
# Installs what is missing, builds the program, and runs the main job on the bundled sample:
# a console batch export that builds a linked tour of three panoramas from a
# template project and writes its outputs.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
install_deps
# The tests and benchmarks are ./test.sh's to build; the program is built
# apart, with the compiler whose build runs fastest.
build_program

work="$BUILD_DIR/sample-tour"
rm -rf "$work"
mkdir -p "$work"
cp "$HALVORA_ROOT"/samples/*.jpg "$HALVORA_ROOT"/samples/template.hlvr "$work"/
cd "$work"
"$PROGRAM_BUILD_DIR/src/app/halvora" --cli --createtour --createprojectfile --autolink \
  -t template.hlvr hall.jpg kitchen.jpg garden.jpg
echo "Sample tour project: $work/tour.hlvr"
if [ -f "$work/output/index.html" ]; then
  echo "Sample tour page:    $work/output/index.html"
  # A browser refuses a tour's configuration and tiles from file://.
  echo "To view it, open it through a web server, not as a file:"
  echo "  $PROGRAM_BUILD_DIR/src/app/halvora -s $work/output"
  echo "    (the built-in server; its window lists the address to open)"
  echo "  or any static web server, for example:"
  echo "  python3 -m http.server --directory $work/output 8000   and open http://localhost:8000/"
fi
