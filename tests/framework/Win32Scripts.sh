#!/usr/bin/env bash
# The framework's scripts on the system's own windows (TAVIK_UI=win32) give the same
# transcript, errors and exit status as on the script backend, and `shot` saves a picture;
# the road through the unlock and the main settings gives TavikApp's kept transcript.
#   Win32Scripts.sh WINE_SH PREFIX DEMO.exe SCRIPTS STARTUP_TESTS.exe
# Runs in a Wine prefix of its own, made and shown as the build's (wine.sh: its fonts, its
# display settings, its display), so that it need not take turns with the build's tests
# that show windows.
set -euo pipefail
wine_sh=$1 prefix=$2 demo=$3 scripts=$4 startup_tests=$5
# 32-bit programs run under Wine's 32-bit loader; a machine without one runs none of this
# (wine.sh says so, with the status of a test not run).
if [[ $(file -b "$demo") == "PE32 "* ]]; then
    bash "$wine_sh" "$prefix" x86 || exit
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tavik-win32.XXXXXX")
finish() {
    bash "$wine_sh" "$prefix" stop
    rm -rf "$work"
}
trap finish EXIT
bash "$wine_sh" "$prefix" start
export TAVIK_WINE_DISPLAY=1

# run BACKEND SCRIPT [ARGS...]: the transcript, errors and status in $work/BACKEND.*
run() {
    local backend=$1 script=$2
    shift 2
    local status=0
    TAVIK_UI=$backend TAVIK_UI_SCRIPT=$script \
        timeout 120 bash "$wine_sh" "$prefix" run "$demo" "$@" >"$work/$backend.out" \
        2>"$work/$backend.err" </dev/null || status=$?
    echo "$status" >"$work/$backend.status"
}

failed=0
for case in type_and_ok worker nested_japanese "end_by_timer /end-after-ticks" disabled \
    unanswered malformed unknown "reshape /reshape"; do
    read -r name args <<<"$case"
    # shellcheck disable=SC2086 # the arguments are words
    run script "$scripts/$name.script" $args
    # shellcheck disable=SC2086
    run win32 "$scripts/$name.script" $args
    for part in out err status; do
        if ! cmp -s "$work/script.$part" "$work/win32.$part"; then
            echo "$name: the $part differs (script, then win32):"
            diff "$work/script.$part" "$work/win32.$part" || true
            failed=1
        fi
    done
done

# A row chosen and a picture of it; the script backend has no pictures.
picture=$work/chosen.png
printf 'select 1010 1\nshot %s\ndump\nclose\n' "$picture" \
    >"$work/chosen.script"
run win32 "$work/chosen.script"
if ! grep -qx '1010 combo enabled sel=1 "Alpha" "Beta"' "$work/win32.out" ||
    [[ $(cat "$work/win32.status") != 20 || -s $work/win32.err ]]; then
    echo "chosen row: unexpected transcript"
    cat "$work/win32.out" "$work/win32.err"
    failed=1
fi
if [[ ! -f $picture || $(head -c 8 "$picture" | od -An -tx1 | tr -d ' \n') != 89504e470d0a1a0a ||
    $(stat -c %s "$picture") -lt 1000 ]]; then
    echo "shot: no PNG picture in $picture"
    failed=1
fi

# TavikApp's own road on real windows: the transcript the script backend keeps.
if ! TAVIK_TEST_UI=win32 timeout 300 bash "$wine_sh" "$prefix" run "$startup_tests" \
    --gtest_filter='Transcript.*' \
    >"$work/transcript.log" 2>&1 </dev/null; then
    echo "the unlock road on real windows:"
    cat "$work/transcript.log"
    failed=1
fi
exit "$failed"
