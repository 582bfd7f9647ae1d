#!/bin/bash
# The programs reach a drive only through libTAVIKctrl.so: none holds a function of the
# emulated drive, and none needs libcrypto, which only the drive uses.
# Usage: ProgramsCarryNoEmulator.sh LIBTAVIK_BAY.a PROGRAM...
set -euo pipefail
bay=$1
shift

# Strong global definitions of our own; inline and template code is weak and may be shared.
ours() {
    nm --defined-only -C "$1" 2>/dev/null | awk '$2 ~ /^[TDBR]$/ { $1 = ""; $2 = ""; sub(/^  /, ""); print }' |
        grep '^tavik::' | sort -u
}

emulator=$(ours "$bay")
[ -n "$emulator" ] || { echo "no symbols read from $bay"; exit 1; }
status=0
for program in "$@"; do
    found=$(comm -12 <(echo "$emulator") <(ours "$program"))
    if [ -n "$found" ]; then
        echo "$(basename "$program") holds emulator code:"
        echo "$found" | head -20
        status=1
    fi
    if readelf -d "$program" | grep -q 'NEEDED.*libcrypto'; then
        echo "$(basename "$program") links libcrypto"
        status=1
    fi
done
exit $status
