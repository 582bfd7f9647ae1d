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
click IDC_AREA_SETTINGS
type IDC_DISK1_SIZE "100"
type IDC_DISK2_SIZE "200"
click IDC_DISK2_SECURE
key enter
click IDC_PASSWORD_SETTINGS
type IDC_1ST_PASSWORD "one"
type IDC_1ST_PASSWORD_AGAIN "one"
click IDC_FIRST_AND_SECOND
type IDC_2ND_PASSWORD "two"
type IDC_2ND_PASSWORD_AGAIN "two"
type IDC_TRIALS "3"
key enter
click IDC_MANUAL_KEY
click IDC_ENCRYPTION_KEY
type IDC_KEY "00112233445566778899aabbccddeeff"
key enter
click IDC_AUTO_CLEAR
type IDC_ERASE_PERIOD "1"
click IDC_AUTO_LOG_OFF
type IDC_IDLE_MINUTES "999"
SCRIPT
{ cat "$work/settings.script"; printf 'key escape\n'; } > "$work/cancel.script"
{ cat "$work/settings.script"; printf 'click IDOK\nexpect msgbox 20\nanswer ok\nexpect end IDD_SETTING 5\n'; } \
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
