#!/usr/bin/env bash
# Installs what is missing, builds, and runs the main job on the bundled sample.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
install_deps
build
"$BUILD_DIR/src/app/halvora" -V
