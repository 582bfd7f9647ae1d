#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when they are missing. Run it
# again at any time: it changes only what is missing.
set -euo pipefail

packages=(
    build-essential cmake pkg-config clang-format clang libclang-rt-14-dev
    libssl-dev nlohmann-json3-dev libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev
    libwxgtk3.2-dev libgtk-3-dev xvfb xauth locales fonts-liberation2 fonts-ipafont-gothic librsvg2-bin desktop-file-utils hyperfine time
    dpkg-dev file
    g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix googletest wine wine64 fonts-wine
)
# The Windows programs' icon is made from the rendered PNGs.
packages+=(icoutils)
# The Windows installer (an MSI) is made by wixl; msitools reads it back in its test.
packages+=(wixl msitools)
# The install tests read TavikRestart's polkit action as XML.
packages+=(libxml2-utils)
# The 32-bit Windows build runs under Wine's 32-bit loader, beside wine64 in one prefix.
packages+=(wine32:i386)

# The toolkit's own texts (an edit's menu), and the language of programs under Wine, are
# Japanese only where the locale exists. Listed in /etc/locale.gen it is made again
# whenever the locales package regenerates them (an upgrade of libc does), which drops a
# locale made by hand with localedef; so it is checked after every apt step too.
ensure_japanese_locale() {
    locale -a 2>/dev/null | grep -qix 'ja_JP.utf8' && return
    command -v locale-gen >/dev/null || return 0 # the locales package is not in yet
    echo "generating the locale ja_JP.UTF-8"
    if ! grep -qE '^[[:space:]]*ja_JP\.UTF-8[[:space:]]+UTF-8' /etc/locale.gen 2>/dev/null; then
        if grep -qE '^#[[:space:]]*ja_JP\.UTF-8[[:space:]]+UTF-8' /etc/locale.gen 2>/dev/null; then
            sed -i -E 's/^#[[:space:]]*(ja_JP\.UTF-8[[:space:]]+UTF-8)/\1/' /etc/locale.gen
        else
            echo "ja_JP.UTF-8 UTF-8" >>/etc/locale.gen
        fi
    fi
    locale-gen >/dev/null
    locale -a 2>/dev/null | grep -qix 'ja_JP.utf8' || {
        echo "install-deps.sh: the locale ja_JP.UTF-8 could not be made" >&2
        exit 1
    }
}

# apt waits for another dpkg run (unattended upgrades, another build) rather than failing.
apt_get() {
    apt-get -o DPkg::Lock::Timeout=600 "$@"
    ensure_japanese_locale
}

export DEBIAN_FRONTEND=noninteractive
updated=
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    echo "adding the architecture i386 (for wine32)"
    dpkg --add-architecture i386
    apt_get update -qq
    updated=1
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "installing: ${missing[*]}"
    [[ -n $updated ]] || apt_get update -qq
    apt_get install -y -qq --no-install-recommends "${missing[@]}"
fi
ensure_japanese_locale
