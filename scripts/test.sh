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
presets=(${TAVIK_PRESETS:-default asan tsan fuzz windows windows-x86})

# The two Windows builds' tests run side by side once both are built: each has its own
# prefix, display and drive letters, and each spends most of its time in tests that take
# turns within their own prefix, so together they take little longer than one.
windows_tests=()
for preset in "${presets[@]}"; do
    echo "=== $preset ==="
    laps=()
    stage cmake --preset "$preset" >/dev/null
    stage cmake --build --preset "$preset" -j "$jobs"
    if [[ $preset == windows* ]]; then
        windows_tests+=("$preset")
        laps+=("(below)")
    else
        stage ctest --preset "$preset" -j "$jobs"
    fi
    times+=("$(printf '%-12s configure %5ss  build %5ss  test %7ss' "$preset" "${laps[@]}")")
done

if ((${#windows_tests[@]})); then
    echo "=== tests of ${windows_tests[*]} ==="
    logs=$(mktemp -d)
    trap 'rm -rf "$logs"' EXIT
    start=$SECONDS
    pids=()
    for preset in "${windows_tests[@]}"; do
        ctest --preset "$preset" -j "$jobs" >"$logs/$preset" 2>&1 &
        pids+=("$!")
    done
    failed=()
    for i in "${!pids[@]}"; do
        wait "${pids[$i]}" || failed+=("${windows_tests[$i]}")
    done
    for preset in "${windows_tests[@]}"; do
        echo "--- ctest --preset $preset ---"
        cat "$logs/$preset"
    done
    times+=("$(printf '%-12s side by side: %ss' "tests of ${windows_tests[*]}" "$((SECONDS - start))")")
    if ((${#failed[@]})); then
        echo "tests failed in: ${failed[*]}" >&2
        exit 1
    fi
fi
echo "=== times on $jobs cores ==="
printf '%s\n' "${times[@]}"
echo "total ${SECONDS}s, with the packages and the format check"
