#!/usr/bin/env bash
# The zip a Windows user downloads: the three shipped programs, without debug sections and
# of the build's bitness, and the README in English and Japanese as Windows reads them.
# Usage: Package.sh ZIP BIN_DIR BITS
set -euo pipefail
zip=$1
bin=$2
bits=$3
objdump=${OBJDUMP:?the toolchain\'s objdump}
status=0
fail() {
    echo "FAIL: $*"
    status=1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
folder=$(basename "$zip" .zip)
unzip -q "$zip" -d "$work"
expected=$(printf '%s\n' README.ja.txt README.txt TAVIKctrl.dll TavikApp.exe TavikRestart.exe)
listed=$(cd "$work" && find . -type f | sed 's|^\./||' | sort)
[[ $listed == "$(sed "s|^|$folder/|" <<<"$expected")" ]] ||
    fail "the zip holds:"$'\n'"$listed"$'\n'"not $folder/ with:"$'\n'"$expected"

if ((bits == 32)); then format=pei-i386; else format=pei-x86-64; fi
for program in TavikApp.exe TavikRestart.exe TAVIKctrl.dll; do
    shipped=$work/$folder/$program
    [[ -f $shipped ]] || continue
    headers=$("$objdump" -h "$shipped")
    grep -q "file format $format" <<<"$headers" || fail "$program is not $format"
    if grep -q ' \.debug_' <<<"$headers"; then
        fail "$program carries debug sections: $(grep -o '\.debug_[a-z_]*' <<<"$headers" | xargs)"
    fi
    # The very program the build made: the same code and resources, the debug sections gone.
    for section in .text .rsrc; do
        [[ $("$objdump" -s -j "$section" "$shipped" 2>/dev/null | tail -n +4 | md5sum) == \
            $("$objdump" -s -j "$section" "$bin/$program" 2>/dev/null | tail -n +4 | md5sum) ]] ||
            fail "$program's $section differs from the build's"
    done
done

readme=$work/$folder/README.txt
readme_ja=$work/$folder/README.ja.txt
for text in "$readme" "$readme_ja"; do
    [[ -f $text ]] || continue
    [[ $(grep -c $'\r$' "$text") == $(wc -l <"$text") ]] || fail "$(basename "$text"): not CRLF lines"
    for name in TavikApp.exe TavikRestart.exe TAVIKctrl.dll windows-x86 'Program Files (x86)\Tavik'; do
        grep -qF "$name" "$text" || fail "$(basename "$text") does not speak of $name"
    done
done
[[ -f $readme_ja && $(head -c 3 "$readme_ja" | od -An -tx1 | tr -d ' ') == efbbbf ]] ||
    fail "README.ja.txt does not start with a UTF-8 byte-order mark"
grep -qs 'ドライブメーカーの TAVIKctrl.dll' "$readme_ja" || fail "README.ja.txt is not Japanese"
grep -qs "($bits-bit)" "$readme" || fail "README.txt does not say it is the $bits-bit build"
exit $status
