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
# One test per core leaves about a quarter of the cores idle (network
# stand-ins waiting out deadlines, browsers waiting for frames): on two cores
# 2, 3 and 4 jobs ran the suite in 1,056, 959 and 1,002 s, the fourth job's
# browsers costing more than the wait they filled.
cores=$(nproc)
ctest --output-on-failure --parallel "$((cores + cores / 2))" --timeout 900
