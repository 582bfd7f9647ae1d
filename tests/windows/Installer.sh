#!/usr/bin/env bash
# The installer as an administrator runs it, under Wine in a prefix of its own that each
# run makes afresh: a quiet install puts the programs into Program Files (x86)\Tavik with
# a Start-menu shortcut, at the version of TavikApp.exe's version resource; the installed
# TavikApp.exe runs against a bay; a newer installer replaces it; removing it leaves
# nothing behind.
# Usage: Installer.sh WINE_SH PREFIX MSI WXS STAGE BIN_DIR UPGRADE_BELOW (WIXL: wixl)
set -euo pipefail
wine_sh=$1
prefix=$(realpath -m "$2")
msi=$3
wxs=$4
stage=$5
bin=$6
below=$7
wixl=${WIXL:-wixl}
status=0
fail() {
    echo "FAIL: $*"
    status=1
}
windows_path() {
    local path
    path=$(realpath -m "$1")
    echo "Z:${path//\//\\}"
}
run() {
    "$wine_sh" "$prefix" run "$@" </dev/null
}

# A machine whose Wine cannot run 32-bit programs reports the test as not run (77).
x86=0
"$wine_sh" "$prefix" x86 >/dev/null 2>&1 || x86=$?
((x86 != 77)) || { echo "32-bit programs do not run here: not run"; exit 77; }

work=$(mktemp -d)
rm -rf "$prefix" "$prefix.display"
trap '"$wine_sh" "$prefix" stop; rm -rf "$work"' EXIT

installed="$prefix/drive_c/Program Files (x86)/Tavik"
# Windows puts a per-machine shortcut among every user's programs; Wine 8 among the
# installing user's own.
menus=("$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tavik"
    "$prefix/drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tavik")
# A 32-bit installer's products are listed in the 32-bit view of the registry.
uninstall_keys=('HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
    'HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall')

# The DisplayVersion of each product named Tavik that Windows lists as installed, once per
# product code (a 32-bit reg.exe sees the 32-bit view under both names).
installed_versions() {
    local key
    for key in "${uninstall_keys[@]}"; do
        run reg query "$key" /s 2>/dev/null || true
    done | tr -d '\r' | awk '
        /^HKEY/ { n = split($0, path, "\\"); product = path[n]; name = ""; version = "" }
        $1 == "DisplayName" { name = $3 }
        $1 == "DisplayVersion" { version = $3 }
        name == "Tavik" && version != "" { print product, version; name = "" }' |
        sort -u | cut -d' ' -f2
}

# FILE's version from its VS_FIXEDFILEINFO (after the signature 0xFEEF04BD).
file_version() {
    local hex ms ls
    hex=$(wrestool -x --raw --type=16 --name=1 "$1" | od -An -v -tx1 | tr -d ' \n')
    hex=${hex#*bd04effe}
    ms=${hex:8:8}
    ls=${hex:16:8}
    echo "$((16#${ms:6:2}${ms:4:2})).$((16#${ms:2:2}${ms:0:2})).$((16#${ls:6:2}${ls:4:2})).$((16#${ls:2:2}${ls:0:2}))"
}

files=(TavikApp.exe TavikRestart.exe TAVIKctrl.dll README.txt README.ja.txt)

# Install.
run msiexec /i "$(windows_path "$msi")" /qn || fail "msiexec /i ended with status $?"
for file in "${files[@]}"; do
    cmp -s "$stage/$file" "$installed/$file" || fail "$file is not installed as shipped"
done
shortcut=
for menu in "${menus[@]}"; do
    [[ -f $menu/TavikApp.lnk ]] && shortcut=$menu/TavikApp.lnk
done
if [[ -n $shortcut ]]; then
    tr -d '\0' <"$shortcut" | grep -qaF 'Program Files (x86)\Tavik\TavikApp.exe' ||
        fail "the Start-menu shortcut does not start the installed TavikApp.exe"
else
    fail "no Start-menu shortcut Tavik\\TavikApp"
fi
version=$(msiinfo export "$msi" Property | tr -d '\r' | awk -F'\t' '$1 == "ProductVersion" { print $2 }')
[[ -f $installed/TavikApp.exe && $(file_version "$installed/TavikApp.exe") == "$version" ]] ||
    fail "the installer's version $version is not TavikApp.exe's"
[[ $(installed_versions) == "$version" ]] ||
    fail "Windows lists as installed: '$(installed_versions)', not Tavik $version"

# The installed program, on a bay with one new drive: its first setup opens, with the box
# for the new drive's clock, from its own string table.
bay=$work/bay
mkdir -p "$bay"
run "$bin/tavik-bay.exe" --bay "$(windows_path "$bay")" new >/dev/null || fail "no drive made"
printf 'expect msgbox\nanswer ok\nexpect dialog 102\nclick 2\n' >"$work/road.txt"
transcript=$(TAVIK_BAY=$(windows_path "$bay") TAVIK_UI=script \
    TAVIK_UI_SCRIPT=$(windows_path "$work/road.txt") run "$installed/TavikApp.exe" | tr -d '\r') ||
    fail "the installed TavikApp.exe ended with status $?"
[[ $transcript == *'dialog open 102 "Main Settings"'*'msgbox exclamation ok "Inaccurate time "'*'dialog end 102 2'* ]] ||
    fail "the installed TavikApp.exe showed:"$'\n'"$transcript"

# A newer version replaces this one: the next build, then the next release, whose
# installer the older one then refuses to go over.
IFS=. read -r major minor patch build <<<"$version"
newer=$major.$minor.$patch.$((build + 1))
release=$major.$minor.$((patch + 1)).0
(cd "$stage" && "$wixl" -a x86 -D Version="$newer" -D UpgradeBelow="$below" \
    -o "$work/newer.msi" "$wxs")
(cd "$stage" && "$wixl" -a x86 -D Version="$release" -D UpgradeBelow="$major.$minor.$((patch + 2))" \
    -o "$work/release.msi" "$wxs")
for step in newer release; do
    run msiexec /i "$(windows_path "$work/$step.msi")" /qn || fail "the $step install ended with $?"
    [[ $(installed_versions) == "${!step}" ]] ||
        fail "after the $step install Windows lists: '$(installed_versions)', not Tavik ${!step} alone"
    for file in "${files[@]}"; do
        [[ -f $installed/$file ]] || fail "$file is gone after the $step install"
    done
done
run msiexec /i "$(windows_path "$msi")" /qn && fail "the older installer went over the newer"
[[ $(installed_versions) == "$release" ]] || fail "the older installer changed what is installed"

# Removing it leaves nothing behind.
run msiexec /x "$(windows_path "$work/release.msi")" /qn || fail "msiexec /x ended with status $?"
[[ ! -e $installed ]] || fail "left behind: $(ls -A "$installed" | xargs)"
for menu in "${menus[@]}"; do
    [[ ! -e $menu ]] || fail "the Start-menu folder Tavik is left behind"
done
[[ -z $(installed_versions) ]] || fail "Windows still lists Tavik $(installed_versions)"
left=$(find "$prefix/drive_c" -iname '*tavik*' -o -iname '*korvane*')
[[ -z $left ]] || fail "left behind:"$'\n'"$left"
for hive in HKLM HKCU; do
    run reg query "$hive\\Software\\Korvane" >/dev/null 2>&1 && fail "$hive\\Software\\Korvane is left"
done
exit $status
