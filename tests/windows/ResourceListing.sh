#!/usr/bin/env bash
# The programs' resources as a resource reader (icoutils' wrestool) lists them: TavikApp's
# dialog templates and string table in English (1033) and Japanese (1041), TavikRestart's
# template 102 in Japanese only, beside each one's icon, version and manifest.
# Usage: ResourceListing.sh BIN_DIR
set -euo pipefail
bin=$1
status=0
fail() {
    echo "FAIL: $*"
    status=1
}
# One "TYPE NAME LANGUAGE" line per resource.
listing() {
    wrestool -l "$1" | sed -E 's/^--type=([0-9]+) --name=([0-9]+) --language=([0-9]+).*/\1 \2 \3/' |
        sort -n -k1 -k2 -k3
}
lines() {
    local type=$1 language names=()
    shift
    read -r -a names <<<"$1"
    shift
    for name in "${names[@]}"; do
        for language in "$@"; do
            echo "$type $name $language"
        done
    done
}

app=$(listing "$bin/TavikApp.exe")
# Templates of the dialogs; the string table's blocks of sixteen: 101, 200-223, 300-318 and
# the system menu's Close (0xF060).
expected_app=$(lines 5 "100 102 129 131 132 135 136 137 138 139 140" 1033 1041
    lines 6 "7 13 14 19 20 21 3847" 1033 1041)
diff <(grep -E '^(5|6) ' <<<"$app") <(sort -n -k1 -k2 -k3 <<<"$expected_app") >/dev/null ||
    fail "TavikApp.exe's templates and strings:"$'\n'"$(grep -E '^(5|6) ' <<<"$app")"

restart=$(listing "$bin/TavikRestart.exe")
[[ $(grep -E '^(5|6) ' <<<"$restart") == "5 102 1041" ]] ||
    fail "TavikRestart.exe's templates and strings:"$'\n'"$(grep -E '^(5|6) ' <<<"$restart")"

for program in TavikApp TavikRestart; do
    all=$(listing "$bin/$program.exe")
    for kept in "14 128 1033" "16 1 1033" "24 1 1033"; do
        grep -qx "$kept" <<<"$all" || fail "$program.exe lacks resource $kept (type name language)"
    done
done

# What the reader takes out is the texts of the sources.
wrestool -x --raw --type=5 --name=102 --language=1041 "$bin/TavikApp.exe" |
    iconv -f UTF-16LE -t UTF-8 -c | grep -qa 'メイン設定' || fail "dialog 102 (1041) is not メイン設定"
wrestool -x --raw --type=6 --name=13 --language=1033 "$bin/TavikApp.exe" |
    iconv -f UTF-16LE -t UTF-8 -c | grep -qa 'Enter 1st Password' ||
    fail "string 202 (1033) is not Enter 1st Password"
exit $status
