#!/usr/bin/env bash
# Start-up benchmark: TavikApp starting to its first dialog and closing, against a minimal
# wxWidgets program that opens one dialog, both on the same private Xvfb display.
#   bench/startup.sh [--runs N] [--build DIR] [--app PROGRAM] [--script FILE]
# The program under test closes its first window with the script command `close` once it
# is painted (TAVIK_UI_SCRIPT), as the baseline closes its dialog once painted.
# Goals: at most 1.3 times the baseline's mean time and 1.2 times its peak memory.
# TavikApp turns off GDK's OpenGL probe, which the plain baseline still pays for; the
# baseline is also timed with the probe off, as a like-for-like figure for the dialog's own
# cost, and with the probe off showing the controls of TavikApp's first dialog (the main
# settings, template 102) as plain widgets (same-dialog): both shown, not judged.
# Exit status 0 when both are met, 3 when one is missed, 2 when the benchmark cannot run.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=compare.sh
source bench/compare.sh

runs=30
build=build
app=
script=
while (($#)); do
    case "$1" in
    --runs) runs=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --app) app=$2; shift 2 ;;
    --script) script=$(realpath "$2"); shift 2 ;;
    *) echo "usage: bench/startup.sh [--runs N] [--build DIR] [--app PROGRAM] [--script FILE]" >&2; exit 2 ;;
    esac
done
build=$(realpath "$build")
baseline=$build/bin/wx_minimal
app=${app:-$build/bin/TavikApp}
for tool in hyperfine /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "startup.sh: $tool is missing (bash scripts/install-deps.sh)" >&2; exit 2; }
done
for program in "$baseline" "$app"; do
    [ -x "$program" ] || { echo "startup.sh: $program is not built" >&2; exit 2; }
done

if [ -z "${DISPLAY:-}" ] || [ -z "${TAVIK_BENCH_DISPLAY:-}" ]; then
    export TAVIK_BENCH_DISPLAY=1
    exec bash scripts/with-xvfb.sh bash "$0" --runs "$runs" --build "$build" --app "$app" \
        ${script:+--script "$script"}
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tavik-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# A bay of its own with one new drive whose clock is right: TavikApp's first and only
# window is then the settings of that drive.
export TAVIK_BAY=$work/bay XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
if [ -x "$build/bin/tavik-bay" ]; then
    drive=$("$build/bin/tavik-bay" new)
    "$build/bin/tavik-bay" clock "$drive" --skew 0
fi
if [ -z "$script" ]; then
    script=$work/close.script
    echo close >"$script"
fi
export TAVIK_UI=wx TAVIK_UI_SCRIPT=$script

# One run of each first: both must show their window and end without a failure (an exit
# status of 1 to 3 is no display, a refused script command or a failure of the program).
for command in "$baseline" "$app" "$baseline --template 102"; do
    status=0
    $command >"$work/out" 2>&1 || status=$?
    if ((status >= 1 && status <= 3 || status >= 128)); then
        echo "startup.sh: $command ended with status $status:" >&2
        cat "$work/out" >&2
        exit 2
    fi
done

timed_rounds \
    --command-name baseline "$baseline" --command-name TavikApp "$app" \
    --command-name baseline-nogl "env GDK_GL=disable $baseline" \
    --command-name same-dialog "env GDK_GL=disable $baseline --template 102"

# Peak resident memory in KiB, the median of the runs.
base_rss=$(peak_memory "$baseline")
app_rss=$(peak_memory "$app")
nogl_rss=$(GDK_GL=disable peak_memory "$baseline")
same_rss=$(GDK_GL=disable peak_memory "$baseline" --template 102)
judge 1.3 1.2 "$base_rss" "$app_rss" baseline-nogl "$nogl_rss" same-dialog "$same_rss"
