#!/usr/bin/env bash
# The 32-bit interface, read from the built files as a Windows loader sees it:
# TAVIKctrl.dll exports exactly the TAVIK_ functions of TAVIKctrl.h under their plain
# names, each removes its own arguments (stdcall: `ret N`, N = 4 x its arguments),
# the import library maps each caller's decorated name to the plain export, and
# TavikApp.exe imports TAVIKctrl.dll by those names.
# Usage: InterfaceX86.sh HEADER BIN_DIR IMPORT_LIBRARY
set -euo pipefail
header=$1
bin=$2
implib=$3
objdump=${OBJDUMP:-i686-w64-mingw32-objdump}
nm=${NM:-i686-w64-mingw32-nm}
status=0
fail() {
    echo "FAIL: $*"
    status=1
}

# NAME ARGUMENT_BYTES, one per function of the header.
expected=$(tr '\n' ' ' <"$header" | grep -o 'TAVIK_API  *TAVIK_[A-Za-z0-9_]*([^)]*)' |
    sed -E 's/^TAVIK_API +//' | awk -F'(' '{
        args = $2; sub(/\)$/, "", args); gsub(/ /, "", args)
        n = (args == "void" || args == "") ? 0 : split(args, parts, ",")
        print $1, 4 * n }' | sort)
[[ $(wc -l <<<"$expected") -ge 20 ]] || { echo "FAIL: no functions read from $header"; exit 1; }

file "$bin/TAVIKctrl.dll" | grep -q 'PE32 executable (DLL).*Intel 80386' ||
    fail "TAVIKctrl.dll is not a 32-bit DLL"
file "$bin/TavikApp.exe" | grep -q 'PE32 executable.*Intel 80386' ||
    fail "TavikApp.exe is not a 32-bit program"

# Exports: the name table of the DLL.
exports=$("$objdump" -p "$bin/TAVIKctrl.dll" |
    sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | awk '/^[[:space:]]*\[ *[0-9]+\]/ { print $NF }' | sort)
[[ $exports == "$(awk '{ print $1 }' <<<"$expected")" ]] ||
    fail "TAVIKctrl.dll exports differ from the header:"$'\n'"$(diff <(awk '{ print $1 }' <<<"$expected") <(echo "$exports"))"

# Each function returns with `ret N`: every return inside its body.
disassembly=$("$objdump" -d --no-show-raw-insn "$bin/TAVIKctrl.dll")
while read -r name bytes; do
    rets=$(awk -v label="<_${name}@${bytes}>:" '
        $2 == label { inside = 1; next }
        inside && /^[0-9a-f]+ </ { exit }
        inside && $2 == "ret" { print ($3 == "" ? "0x0" : $3) }' <<<"$disassembly" | sort -u)
    want=$(printf '$0x%x' "$bytes")
    [[ $bytes == 0 ]] && want=0x0
    if [[ -z $rets ]]; then
        fail "$name: no function _${name}@${bytes} with a return in TAVIKctrl.dll"
    elif [[ $rets != "$want" ]]; then
        fail "$name: returns with $(tr '\n' ' ' <<<"$rets")instead of ret $want"
    fi
done <<<"$expected"

# The import library: each decorated name the compiler gives a call, imported by plain name.
symbols=$("$nm" "$implib" 2>/dev/null | awk '$2 == "I" && $3 ~ /^__imp__TAVIK_/ { print $3 }' | sort)
want_symbols=$(awk '{ printf "__imp__%s@%s\n", $1, $2 }' <<<"$expected" | sort)
[[ $symbols == "$want_symbols" ]] ||
    fail "the import library's names differ:"$'\n'"$(diff <(echo "$want_symbols") <(echo "$symbols"))"

# TavikApp.exe imports from TAVIKctrl.dll by plain names only, each one the DLL exports.
imports=$("$objdump" -p "$bin/TavikApp.exe" |
    awk '/DLL Name:/ { dll = $3 } dll == "TAVIKctrl.dll" && $NF ~ /^TAVIK_/ { print $NF }' | sort)
[[ -n $imports ]] || fail "TavikApp.exe does not import TAVIKctrl.dll"
extra=$(comm -23 <(echo "$imports") <(echo "$exports"))
[[ -z $extra ]] || fail "TavikApp.exe imports names TAVIKctrl.dll does not export: $extra"

[[ $status == 0 ]] && echo "32-bit interface: $(wc -l <<<"$expected") functions exported, stdcall, imported by name"
exit $status
