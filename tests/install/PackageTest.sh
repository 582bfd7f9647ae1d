#!/usr/bin/env bash
# Builds the Debian package into a temporary folder and reads it: what it depends on, what
# it holds, and that the programs run from where it unpacks them. Nothing is installed
# into the machine.
#   PackageTest.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

for tool in cpack dpkg-deb dpkg-shlibdeps file; do
    command -v "$tool" >/dev/null || fail "$tool is missing (bash scripts/install-deps.sh)"
done
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out") >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack -G DEB"; }
debs=("$work"/out/*.deb)
[ "${#debs[@]}" = 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single package: ${debs[*]}"
deb=${debs[0]}

# Depends as apt reads it: every library the programs link, and pkexec for the restart.
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libc6 'libstdc\+\+6' libssl3 'libwxgtk3\.2-1' pkexec; do
    grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
grep -q 'TAVIKctrl' <<<"$depends" && fail "Depends names our own library: $depends"

dpkg-deb -x "$deb" "$work/root"
tools=$(dirname "$(find "$work/root/usr/lib" -name TavikApp -type f)")
for file in TavikApp TavikRestart libTAVIKctrl.so; do
    [ -f "$tools/$file" ] || fail "the package has no $file beside TavikApp"
done
[ "$(realpath "$work/root/usr/bin/TavikApp")" = "$tools/TavikApp" ] ||
    fail "/usr/bin/TavikApp does not lead to the program"
[ -x "$work/root/usr/bin/tavik-bay" ] || fail "the package has no /usr/bin/tavik-bay"
entry=$work/root/usr/share/applications/TavikApp.desktop
[ "$(sed -n 's/^Exec=//p' "$entry")" = /usr/bin/TavikApp ] ||
    fail "the menu entry starts $(sed -n 's/^Exec=//p' "$entry")"
[ -f "$work/root/usr/share/icons/hicolor/48x48/apps/TavikApp.png" ] || fail "no icon"
# polkit reads actions from /usr/share/polkit-1/actions alone.
policy=$work/root/usr/share/polkit-1/actions/com.korvane.tavik.restart.policy
[ -f "$policy" ] || fail "the package has no polkit action for TavikRestart"
exec_path=$(xmllint --xpath "string(//annotate[@key='org.freedesktop.policykit.exec.path'])" "$policy")
[ "$exec_path" = "${tools#"$work/root"}/TavikRestart" ] || fail "the polkit action names $exec_path"
owner=$(dpkg-deb -c "$deb" | awk '$6 ~ /TavikApp$/ { print $2; exit }')
[ "$owner" = root/root ] || fail "files belong to $owner, not root/root"

# Run from the unpacked tree, as the installed link would start it.
mkdir -m 700 "$work/run"
export TAVIK_BAY="$work/bay" XDG_RUNTIME_DIR="$work/run" TAVIK_UI=script LC_ALL=C.UTF-8
unset LD_LIBRARY_PATH
"$work/root/usr/bin/tavik-bay" new >/dev/null
"$work/root/usr/bin/tavik-bay" clock 1 --skew=0
out=$(printf 'key escape\n' | "$work/root/usr/bin/TavikApp" 2>&1) ||
    fail "the unpacked TavikApp failed: $out"
[ "$out" = $'dialog open 102 "Main Settings"\ndialog end 102 2' ] ||
    fail "the unpacked TavikApp showed: $out"
echo "ok"
