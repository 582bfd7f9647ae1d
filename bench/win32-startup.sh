#!/usr/bin/env bash
# Start-up benchmark of the Windows build under Wine: TavikApp.exe starting to its first
# dialog and closing, against a bare Win32 program that opens one dialog from a template in
# memory (bench/win32_minimal.cpp), both in the build's prefix on its Xvfb display.
#   bench/win32-startup.sh [--runs N] [--build DIR] [--script FILE] [--ui NAME]
#                          [--drive locked|new]
# --build build-windows-x86 measures the 32-bit build against its own 32-bit baseline.
# TavikApp.exe closes its first dialog with the script command `close` (TAVIK_UI_SCRIPT),
# as the baseline closes its dialog once painted. --ui picks the backend (default win32).
# The bay holds one drive: set up and locked (the default), so that the first dialog is the
# password dialog a user of a drive starts at, or new, so that it is the settings of a
# first setup. Both programs run stripped, from copies; both ask for the themed common
# controls.
# Goals: at most 1.2 times the baseline's mean time and 1.2 times its peak memory.
# The baseline also shows TavikApp's own template of that first dialog (same-dialog): the
# like-for-like figure of what the program adds to the system's cost of those controls
# (shown, not judged).
# Exit status 0 when both are met, 3 when one is missed, 2 when the benchmark cannot run.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=compare.sh
source bench/compare.sh

runs=20
build=build-windows
script=
ui=win32
drive_kind=locked
while (($#)); do
    case "$1" in
    --runs) runs=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --script) script=$(realpath "$2"); shift 2 ;;
    --ui) ui=$2; shift 2 ;;
    --drive) drive_kind=$2; shift 2 ;;
    *) echo "usage: bench/win32-startup.sh [--runs N] [--build DIR] [--script FILE] [--ui NAME] [--drive locked|new]" >&2; exit 2 ;;
    esac
done
build=$(realpath "$build")
wine=$PWD/cmake/windows/wine.sh
prefix=$build/wine
baseline=$build/bin/win32_minimal.exe
app=$build/bin/TavikApp.exe
for tool in hyperfine /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "win32-startup.sh: $tool is missing (bash scripts/install-deps.sh)" >&2; exit 2; }
done
case "$drive_kind" in
locked | new) ;;
*) echo "win32-startup.sh: --drive is locked or new" >&2; exit 2 ;;
esac
for program in "$baseline" "$app" "$build/bin/TAVIKctrl.dll" "$build/bin/tavik-bay.exe" \
    "$build/bin/bench_locked_drive.exe"; do
    [ -f "$program" ] || { echo "win32-startup.sh: $program is not built" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tavik-bench.XXXXXX")
# The prefix's wineserver and display: kept up for the runs, ended after them unless they
# were up before (a test run's).
started=
if [ ! -f "$prefix.display/number" ]; then
    started=1
    bash "$wine" "$prefix" start
fi
finish() {
    [ -z "$started" ] || bash "$wine" "$prefix" stop
    rm -rf "$work"
}
trap finish EXIT
[ -f "$prefix.display/number" ] || { echo "win32-startup.sh: no display for the prefix" >&2; exit 2; }
export TAVIK_WINE_DISPLAY=1

windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# A bay of its own with one drive whose clock is right: TavikApp's first and only dialog is
# then its password dialog, or the settings of a new drive.
export TAVIK_BAY
TAVIK_BAY=$(windows_path "$work/bay")
drive=$(bash "$wine" "$prefix" run "$build/bin/tavik-bay.exe" new | tr -d '\r')
bash "$wine" "$prefix" run "$build/bin/tavik-bay.exe" clock "$drive" --skew 0 >/dev/null
if [ "$drive_kind" = locked ]; then
    bash "$wine" "$prefix" run "$build/bin/bench_locked_drive.exe"
fi
if [ -z "$script" ]; then
    script=$work/close.script
    echo close >"$script"
fi
export TAVIK_UI=$ui TAVIK_UI_SCRIPT
TAVIK_UI_SCRIPT=$(windows_path "$script")

# Both stripped, as shipped: Wine reads a MinGW program's debug sections into memory with
# the rest, which would make the peak memory a measure of the debug information.
strip=$(sed -n 's/^CMAKE_STRIP:FILEPATH=//p' "$build/CMakeCache.txt")
mkdir "$work/bin"
for program in "$baseline" "$app" "$build/bin/TAVIKctrl.dll"; do
    "${strip:-x86_64-w64-mingw32-strip}" -o "$work/bin/$(basename "$program")" "$program"
done
run_baseline="bash $wine $prefix run $work/bin/$(basename "$baseline")"
run_app="bash $wine $prefix run $work/bin/$(basename "$app")"
template=131  # the password dialog
[ "$drive_kind" = locked ] || template=102  # the main settings
# Forward slashes: hyperfine reads a backslash as an escape; Windows takes either.
run_same="$run_baseline --template Z:$work/bin/$(basename "$app") $template"

# One run of each first: both must show their dialog and end without a failure (an exit
# status of 1 to 3 is no window backend, a refused script command or a failure).
for command in "$run_baseline" "$run_app" "$run_same"; do
    status=0
    $command >"$work/out" 2>&1 || status=$?
    if ((status >= 1 && status <= 3 || status >= 128)); then
        echo "win32-startup.sh: $command ended with status $status:" >&2
        cat "$work/out" >&2
        exit 2
    fi
done

timed_rounds \
    --command-name baseline "$run_baseline" --command-name TavikApp "$run_app" \
    --command-name same-dialog "$run_same"

# Peak resident memory in KiB, the median of the runs: the Windows program's own process
# (wine.sh becomes it; Wine's server and services are not its children).
base_rss=$(peak_memory $run_baseline)
app_rss=$(peak_memory $run_app)
same_rss=$(peak_memory $run_same)
judge 1.2 1.2 "$base_rss" "$app_rss" same-dialog "$same_rss"
