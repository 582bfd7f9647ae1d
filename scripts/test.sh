#!/usr/bin/env bash
# Builds and runs every test: the default build, then under the sanitizers, then a short
# run of each fuzz target (the fuzz preset builds only those, with clang), then the Windows
# build with its tests under Wine, and the 32-bit Windows build, the one drive owners use,
# with the same tests under Wine's 32-bit loader and its interface inspected (a machine
# that cannot run 32-bit programs says so in one line and reports those tests as not run).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-format.sh

# A compiler cache, where the machine has one, spares rebuilding what did not change.
if command -v ccache >/dev/null; then
    export CMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER:-ccache}
    export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}
fi

jobs=$(nproc)
for preset in ${TAVIK_PRESETS:-default asan tsan fuzz windows windows-x86}; do
    echo "=== $preset ==="
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" -j "$jobs"
done
