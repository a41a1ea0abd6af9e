#!/usr/bin/env bash
# Builds the suite with sanitizers, in a build folder of its own, and runs it:
#   scripts/test-sanitized.sh address  AddressSanitizer (one-definition check
#                                      on) and UndefinedBehaviorSanitizer in
#                                      build-asan/, every test
#   scripts/test-sanitized.sh thread   ThreadSanitizer in build-tsan/, the
#                                      tests labelled "threads": those of the
#                                      libraries that start threads or
#                                      QtConcurrent jobs
# The flags come from the project's CMake (HALVORA_SANITIZE), the options and
# suppressions the tests run with from scripts/sanitizers/. HALVORA_JOBS caps
# the build and test jobs (default: every core); further arguments go to ctest.
set -euo pipefail
source "$(dirname "$0")/common.sh"
case "${1:-}" in
  address) sanitize="address;undefined" folder=build-asan targets=(all) select=() ;;
  thread) sanitize=thread folder=build-tsan targets=(halvora_threaded_tests) select=(-L threads) ;;
  *) echo "usage: $0 address|thread [ctest arguments]" >&2; exit 2 ;;
esac
shift
BUILD_DIR=${HALVORA_BUILD_DIR:-$HALVORA_ROOT/$folder}
jobs=${HALVORA_JOBS:-$(nproc)}
# GCC's sanitizer runtimes, which the options and suppressions were made for.
export HALVORA_CXX=${HALVORA_CXX:-g++} HALVORA_CC=${HALVORA_CC:-gcc}
install_deps
configure -DHALVORA_SANITIZE="$sanitize" -DHALVORA_BUILD_BENCH=OFF
# The build runs sanitized programs of its own (the skin builder): the same
# options and suppressions as the tests.
source "$BUILD_DIR/sanitizer-options.sh"
cmake --build "$BUILD_DIR" --parallel "$jobs" --target "${targets[@]}"
cd "$BUILD_DIR"
export QT_QPA_PLATFORM=offscreen
# Sanitized programs run several times slower: Qt Test's own limit is lifted
# and CTest's is wide.
export QTEST_FUNCTION_TIMEOUT=${QTEST_FUNCTION_TIMEOUT:-3600000}
ctest --output-on-failure --parallel "$jobs" --timeout 3600 "${select[@]}" "$@"
