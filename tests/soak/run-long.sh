#!/usr/bin/env bash
# The soaks at length: 5000 kills of writers (default build) and 60 s of the clock tick,
# the setting worker and a second process on one drive under ThreadSanitizer.
# tests/soak/run-long.sh [KILLS [SECONDS]]
set -euo pipefail
cd "$(dirname "$0")/../.."

kills=${1:-5000}
seconds=${2:-60}

cmake --preset default >/dev/null
cmake --build build -j "$(nproc)" --target crash_soak_tests >/dev/null
TAVIK_SOAK_KILLS=$kills build/bin/crash_soak_tests

cmake --preset tsan >/dev/null
cmake --build build-tsan -j "$(nproc)" --target concurrency_soak_tests >/dev/null
TAVIK_SOAK_SECONDS=$seconds build-tsan/bin/concurrency_soak_tests
