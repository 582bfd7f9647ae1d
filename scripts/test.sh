#!/usr/bin/env bash
# Builds and runs every test: first the Windows build and the 32-bit Windows build, the one
# drive owners use, whose tests then run under Wine (the 32-bit ones under its 32-bit
# loader, and that build's interface inspected; a machine that cannot run 32-bit programs
# says so in one line and reports those tests as not run) while the default build is made
# and tested, then under AddressSanitizer, then under ThreadSanitizer those whose processes
# run more than one thread (label threads), then a short run of each fuzz target (the fuzz
# preset builds only those, with clang).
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
windows=() linux=()
for preset in "${presets[@]}"; do
    if [[ $preset == windows* ]]; then windows+=("$preset"); else linux+=("$preset"); fi
done

# The Windows tests take turns within their build's prefix and wait on Wine for a third of
# their time: they run in the background, both bitnesses side by side, while the Linux
# presets build and test, which fill the cores they leave idle. So the Windows builds come
# first.
logs=$(mktemp -d)
pids=()
print_times() {
    echo "=== times on $jobs cores ==="
    printf '%s\n' "${times[@]}"
    echo "total ${SECONDS}s, with the packages and the format check"
}
# Waits for the Windows tests and shows what they printed; fails when one of them failed.
finish_windows() {
    local failed=() i
    ((${#pids[@]})) || return 0
    for i in "${!pids[@]}"; do
        wait "${pids[$i]}" || failed+=("${windows[$i]}")
    done
    pids=()
    for preset in "${windows[@]}"; do
        echo "--- ctest --preset $preset ---"
        cat "$logs/$preset"
        times+=("$(printf '%-12s test %7ss, beside the Linux presets' "$preset" \
            "$(cat "$logs/$preset.seconds" 2>/dev/null)")")
    done
    if ((${#failed[@]})); then
        echo "tests failed in: ${failed[*]}" >&2
        return 1
    fi
}
# Whatever fails, the Windows tests are waited for (no Wine is left running), and the times
# are shown.
finish() {
    local status=$?
    finish_windows || status=1
    rm -rf "$logs"
    print_times
    exit "$status"
}
trap finish EXIT

build() {
    local preset=$1
    echo "=== $preset ==="
    laps=()
    stage cmake --preset "$preset" >/dev/null
    stage cmake --build --preset "$preset" -j "$jobs"
}

for preset in "${windows[@]}"; do
    build "$preset"
    times+=("$(printf '%-12s configure %5ss  build %5ss' "$preset" "${laps[@]}")")
done
for preset in "${windows[@]}"; do
    (
        start=$SECONDS
        status=0
        ctest --preset "$preset" -j "$jobs" >"$logs/$preset" 2>&1 || status=$?
        echo "$((SECONDS - start))" >"$logs/$preset.seconds"
        exit "$status"
    ) &
    pids+=("$!")
done
((${#windows[@]} == 0)) || echo "=== tests of ${windows[*]}, in the background ==="

for preset in "${linux[@]}"; do
    build "$preset"
    stage ctest --preset "$preset" -j "$jobs"
    times+=("$(printf '%-12s configure %5ss  build %5ss  test %7ss' "$preset" "${laps[@]}")")
done
((${#windows[@]} == 0)) || echo "=== waiting for the tests of ${windows[*]} ==="
