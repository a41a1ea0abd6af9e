#!/usr/bin/env bash
# Runs one test program with a home, configuration, data, cache and temporary
# folder of its own, made fresh for the run and removed after it, so no test
# sees what the program or another test left in a user's folders (installed
# skins and templates, settings, recovery files).
set -uo pipefail
base=$(mktemp -d "${TMPDIR:-/tmp}/halvora-test-XXXXXX") || exit 2
for sub in home config data cache tmp; do
  mkdir -p "$base/$sub" || exit 2
done
export HOME="$base/home" XDG_CONFIG_HOME="$base/config" XDG_DATA_HOME="$base/data" \
  XDG_CACHE_HOME="$base/cache" TMPDIR="$base/tmp" HALVORA_TEST_HOME="$base"
"$@"
status=$?
rm -rf "$base"
exit $status
