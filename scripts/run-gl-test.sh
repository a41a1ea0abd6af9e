#!/usr/bin/env bash
# Runs one test that needs an OpenGL context: on the current X display, or on
# a virtual one (Xvfb with Mesa's software renderer) when DISPLAY is not set.
set -euo pipefail
if [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
