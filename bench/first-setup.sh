#!/usr/bin/env bash
# Times a whole first setup through TavikApp's script backend, from OK to the end of the
# program: the same run ended by Cancel instead of OK is taken off. The floor is what the
# setting worker's polling sets once the drive has left: one second's wait and one
# second's first attempt. Goal: at most the floor plus 0.5 s.
# Usage: bench/first-setup.sh [build/bin] [runs]   (needs Debian's hyperfine)
set -euo pipefail
bin=$(realpath "${1:-build/bin}")
runs=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/run"
export TAVIK_BAY="$work/bay" XDG_RUNTIME_DIR="$work/run" TAVIK_UI=script LANG=C.UTF-8

# Disk1 of 100 MB, Disk2 of 200 MB secure, two passwords, a manual key, both periods.
cat > "$work/settings.script" <<'SCRIPT'
click 1029
type 1025 "100"
type 1029 "200"
click 1032
key enter
click 1009
type 1060 "one"
type 1061 "one"
click 1063
type 1064 "two"
type 1065 "two"
type 1016 "3"
key enter
click 1019
click 1021
type 1051 "00112233445566778899aabbccddeeff"
key enter
click 1022
type 1047 "1"
click 1024
type 1025 "999"
SCRIPT
{ cat "$work/settings.script"; printf 'key escape\n'; } > "$work/cancel.script"
{ cat "$work/settings.script"; printf 'click 1\nexpect msgbox 20\nanswer ok\nexpect end 140 5\n'; } \
    > "$work/setup.script"

prepare="rm -rf '$work/bay' && '$bin/tavik-bay' new >/dev/null && '$bin/tavik-bay' clock 1 --skew=0"
hyperfine --style basic --runs "$runs" --prepare "$prepare" --export-csv "$work/times.csv" \
    -n cancel "TAVIK_UI_SCRIPT='$work/cancel.script' '$bin/TavikApp'" \
    -n setup "TAVIK_UI_SCRIPT='$work/setup.script' '$bin/TavikApp'"

awk -F, '$1 == "cancel" { cancel = $2 } $1 == "setup" { setup = $2 }
    END {
        ok = setup - cancel; floor = 2.0
        printf "first setup, OK to the end of the program: %.3f s (floor %.1f s, goal %.1f s): %s\n",
            ok, floor, floor + 0.5, ok <= floor + 0.5 ? "met" : "missed"
    }' "$work/times.csv"
