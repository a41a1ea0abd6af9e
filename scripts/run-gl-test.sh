#!/usr/bin/env bash
# Runs one test that needs an OpenGL context: on the current X display, or on
# a virtual one of its own (Xvfb with Mesa's software renderer) when DISPLAY
# is not set. The X server picks a free display number itself and reports it
# (-displayfd), so any number of these run side by side without racing for a
# number, as xvfb-run -a does.
set -euo pipefail
if [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/halvora-gl.XXXXXX")
xvfb=
cleanup() {
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# A cookie of its own, so no other local client reaches the display. The
# server takes every cookie of the file whatever display it names; the client
# looks its display's up, written once the number is known.
export XAUTHORITY=$tmp/Xauthority
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
touch "$XAUTHORITY"
xauth -q -f "$XAUTHORITY" add :0 . "$cookie"
mkfifo "$tmp/displayfd"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -auth "$XAUTHORITY" \
  3>"$tmp/displayfd" >"$tmp/xvfb.log" 2>&1 &
xvfb=$!
display=
if ! read -r -t 60 display <"$tmp/displayfd" || [ -z "$display" ]; then
  echo "run-gl-test: the virtual X display did not start:" >&2
  cat "$tmp/xvfb.log" >&2
  exit 1
fi
xauth -q -f "$XAUTHORITY" add ":$display" . "$cookie"
export DISPLAY=:$display
status=0
"$@" || status=$?
exit "$status"
