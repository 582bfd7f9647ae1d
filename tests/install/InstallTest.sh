#!/usr/bin/env bash
# Installs the build under a temporary prefix and sets up a new drive with the installed
# TavikApp: the programs, the library and the menu entry must work from where they went.
#   InstallTest.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A prefix with a space: the menu entry must quote what it starts.
prefix="$work/the prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
tools=$prefix/$libdir/tavik

for file in TavikApp TavikRestart libTAVIKctrl.so; do
    [ -f "$tools/$file" ] || fail "no $file in $tools"
done
[ -x "$prefix/bin/tavik-bay" ] || fail "no bin/tavik-bay"
[ -L "$prefix/bin/TavikApp" ] || fail "bin/TavikApp is not a link"
[ "$(realpath "$prefix/bin/TavikApp")" = "$(realpath "$tools/TavikApp")" ] ||
    fail "bin/TavikApp does not lead to $tools/TavikApp"
for program in TavikApp TavikRestart; do
    runpath=$(readelf -d "$tools/$program" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
    [ "$runpath" = '$ORIGIN' ] || fail "$program has RUNPATH '$runpath', not \$ORIGIN"
done

entry=$prefix/share/applications/TavikApp.desktop
desktop-file-validate "$entry" || fail "the desktop entry is not valid"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ "$exec_line" = "\"$prefix/bin/TavikApp\"" ] || fail "the desktop entry starts $exec_line"

# TavikRestart's polkit action: pkexec asks with it for the installed TavikRestart only,
# and lets the display through.
policy=$prefix/share/polkit-1/actions/com.korvane.tavik.restart.policy
[ -f "$policy" ] || fail "no polkit action at $policy"
xmllint --noout "$policy" || fail "the polkit action is no well-formed XML"
annotation() { xmllint --xpath "string(//action[@id='com.korvane.tavik.restart']/annotate[@key='$1'])" "$policy"; }
[ "$(annotation org.freedesktop.policykit.exec.path)" = "$tools/TavikRestart" ] ||
    fail "the polkit action names $(annotation org.freedesktop.policykit.exec.path)"
[ "$(annotation org.freedesktop.policykit.exec.allow_gui)" = true ] ||
    fail "the polkit action keeps the display from TavikRestart"

# A first setup with the installed program: its three files go onto the drive's reserved
# area, and the library used is the installed one, not the build's.
mkdir -m 700 "$work/run"
export TAVIK_BAY="$work/bay" XDG_RUNTIME_DIR="$work/run" TAVIK_UI=script LC_ALL=C.UTF-8
export TAVIK_RECONNECT_MS=100
unset LD_LIBRARY_PATH
"$prefix/bin/tavik-bay" new >/dev/null
"$prefix/bin/tavik-bay" clock 1 --skew=0
cat >"$work/setup.script" <<'SCRIPT'
click IDC_AREA_SETTINGS
type IDC_DISK1_SIZE "100"
type IDC_DISK2_SIZE "200"
click IDC_DISK2_SECURE
key enter
click IDC_PASSWORD_SETTINGS
type IDC_1ST_PASSWORD "one"
type IDC_1ST_PASSWORD_AGAIN "one"
key enter
click IDOK
expect msgbox 60
answer ok
expect end IDD_SETTING 60
SCRIPT
status=0
TAVIK_UI_SCRIPT="$work/setup.script" LD_DEBUG=libs LD_DEBUG_OUTPUT="$work/ld" \
    "$prefix/bin/TavikApp" >"$work/out" 2>"$work/err" || status=$?
[ "$status" = 0 ] || { cat "$work/out" "$work/err" >&2; fail "TavikApp ended with status $status"; }
grep -hq "calling init: $tools/libTAVIKctrl.so" "$work"/ld.* ||
    fail "the installed TavikApp did not load $tools/libTAVIKctrl.so"

reserved=$("$prefix/bin/tavik-bay" volumes | awk '$3 == "fixed" { print $NF }')
[ -n "$reserved" ] || fail "no reserved area after the setup: $(cat "$work/out")"
for file in TavikApp libTAVIKctrl.so TavikRestart; do
    cmp -s "$tools/$file" "$reserved/$file" || fail "the reserved area has no copy of $file"
done
echo "ok"
