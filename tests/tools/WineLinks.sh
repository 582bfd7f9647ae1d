#!/usr/bin/env bash
# Under Wine a link planted in a bay is a Unix link, which Wine opens as what it leads to:
# tavik-bay.exe must refuse it where Linux refuses one, in place of the drives' folder, of a
# drive's folder or of an area's, and nothing it leads to is touched.
# Usage: WineLinks.sh WINE_SH PREFIX TAVIK_BAY_EXE
set -euo pipefail
wine_sh=$1
prefix=$2
tool=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bay=$work/bay
windows_bay="Z:${bay//\//\\}"
status=0

# tavik-bay.exe with the bay; its output without the console's CRs.
run() {
    local code=0
    out=$("$wine_sh" "$prefix" run "$tool" --bay "$windows_bay" "$@" 2>"$work/err") || code=$?
    out=${out//$'\r'/}
    err=$(tr -d '\r' <"$work/err")
    return "$code"
}

# NAME: a damaged bay, said in one line of tavik-bay's own, for list and show.
expect_damaged() {
    local name=$1 command
    for command in list "show 1"; do
        # shellcheck disable=SC2086 # the command's words
        if run $command; then
            echo "FAIL: $name: tavik-bay $command succeeded: $out"
            status=1
        elif [[ $err != "tavik-bay: "*damaged* || $(wc -l <<<"$err") -ne 1 ]]; then
            echo "FAIL: $name: tavik-bay $command said: $err"
            status=1
        fi
    done
}

run new >/dev/null
[[ $out == 1 ]] || { echo "FAIL: new printed $out: $err"; exit 1; }
mkdir -p "$work/victim"
echo "keep me" >"$work/victim/keep"

mv "$bay/drives/1" "$bay/moved"
ln -s "$bay/moved" "$bay/drives/1"
expect_damaged "a link at drives/1"
rm "$bay/drives/1"
mv "$bay/moved" "$bay/drives/1"
run list || { echo "FAIL: the mended bay: $err"; status=1; }

mv "$bay/drives" "$bay/moved"
ln -s "$bay/moved" "$bay/drives"
expect_damaged "a link at drives"
rm "$bay/drives"
mv "$bay/moved" "$bay/drives"

rm -rf "$bay/drives/1/area-0"
ln -s "$work/victim" "$bay/drives/1/area-0"
expect_damaged "a link at area-0"
run age 1 1 || true
[[ $(cat "$work/victim/keep") == "keep me" ]] || { echo "FAIL: the link was followed"; status=1; }

exit "$status"
