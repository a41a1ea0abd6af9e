#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
install_deps
build
cd "$BUILD_DIR"
export QT_QPA_PLATFORM=offscreen
# Qt Test aborts a test function after 300 s on its own; on a loaded or small
# machine the browser-driven tables take longer. Its watchdog still fires well
# before CTest's limit, so a function that hangs is named, with its stacks,
# instead of the whole program timing out in silence.
export QTEST_FUNCTION_TIMEOUT=${QTEST_FUNCTION_TIMEOUT:-600000}
ctest --output-on-failure --parallel "$(nproc)" --timeout 900
