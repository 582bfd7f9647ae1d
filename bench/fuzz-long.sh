#!/usr/bin/env bash
# Fuzzes for longer than the tests do: bench/fuzz-long.sh [SECONDS [TARGET...]]
# (600 s for each target by default; targets: drive_state format device_time script
# area_table). Inputs found are kept in build-fuzz/fuzz/found/TARGET and grow from run to
# run. An input that fails is left as build-fuzz/fuzz/crash-TARGET-*: put it into
# fuzz/findings/TARGET/ under a name that says what it found, and mend the code.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-600}
shift || true
targets=("$@")
if ((${#targets[@]} == 0)); then
    targets=(drive_state format device_time script area_table)
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" >/dev/null

status=0
for target in "${targets[@]}"; do
    found=build-fuzz/fuzz/found/$target
    mkdir -p "$found"
    corpus=("$found" "fuzz/seeds/$target")
    [[ -d fuzz/findings/$target ]] && corpus+=("fuzz/findings/$target")
    options=(-max_total_time="$seconds" -print_final_stats=1
             -artifact_prefix="build-fuzz/fuzz/crash-$target-")
    [[ -f fuzz/dict/$target.dict ]] && options+=(-dict="fuzz/dict/$target.dict")
    log=build-fuzz/fuzz/$target.log
    if build-fuzz/bin/fuzz_"$target" "${options[@]}" "${corpus[@]}" >"$log" 2>&1; then
        result=ok
    else
        result="FAILED (see $log)"
        status=1
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "$target: ${runs:-?} runs in $seconds s, $(ls "$found" | wc -l) inputs kept, $result"
done
exit $status
