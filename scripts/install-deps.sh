#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when they are missing.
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

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The toolkit's own texts (an edit's menu), and the language of programs under Wine, are
# Japanese only where the locale exists.
if ! locale -a 2>/dev/null | grep -qix 'ja_JP.utf8'; then
    echo "generating the locale ja_JP.UTF-8"
    localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
fi
