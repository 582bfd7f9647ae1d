#!/usr/bin/env bash
# Builds and runs every test: the default build, then under AddressSanitizer, then under
# ThreadSanitizer those whose processes run more than one thread (label threads), then a
# short run of each fuzz target (the fuzz preset builds only those, with clang), then the
# Windows build with its tests under Wine, and the 32-bit Windows build, the one drive
# owners use, with the same tests under Wine's 32-bit loader and its interface inspected
# (a machine that cannot run 32-bit programs says so in one line and reports those tests
# as not run).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-format.sh

# A compiler cache, where the machine has one, spares rebuilding what did not change.
if command -v ccache >/dev/null; then
    export CMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER:-ccache}
    export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}
fi

# How long each stage took, printed at the end: where a slow machine spends its time.
times=()
stage() {
    local start=$SECONDS
    "$@"
    laps+=("$((SECONDS - start))")
}

jobs=$(nproc)
for preset in ${TAVIK_PRESETS:-default asan tsan fuzz windows windows-x86}; do
    echo "=== $preset ==="
    laps=()
    stage cmake --preset "$preset" >/dev/null
    stage cmake --build --preset "$preset" -j "$jobs"
    stage ctest --preset "$preset" -j "$jobs"
    times+=("$(printf '%-12s configure %5ss  build %5ss  test %5ss' "$preset" "${laps[@]}")")
done
echo "=== times on $jobs cores ==="
printf '%s\n' "${times[@]}"
echo "total ${SECONDS}s, with the packages and the format check"
