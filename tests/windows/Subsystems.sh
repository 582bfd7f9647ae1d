#!/bin/bash
# The programs a person starts are Windows GUI programs (no console window beside their
# dialogs); tavik-bay stays a console program. Read from each file's PE header.
# Usage: Subsystems.sh OBJDUMP BIN_DIR
set -u
objdump=$1
bin=$2
status=0
check() {
    local file=$bin/$1 want=$2 got
    got=$("$objdump" -p "$file" | sed -n 's/^Subsystem[[:space:]]*//p')
    if [[ $got != *"$want"* ]]; then
        echo "$1: subsystem '$got', want $want"
        status=1
    else
        echo "$1: $got"
    fi
}
check TavikApp.exe "(Windows GUI)"
check TavikRestart.exe "(Windows GUI)"
check tavik-bay.exe "(Windows CUI)"
exit $status
