#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
install_deps
build
cd "$BUILD_DIR"
export QT_QPA_PLATFORM=offscreen
# Qt Test aborts a test function after 300 s on its own; on a loaded or small
# machine the browser-driven tables take longer, so CTest's limit decides.
export QTEST_FUNCTION_TIMEOUT=${QTEST_FUNCTION_TIMEOUT:-900000}
ctest --output-on-failure --parallel "$(nproc)" --timeout 900
