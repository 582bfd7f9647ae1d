#!/usr/bin/env bash
# Builds the programs and starts TavikApp on the user's bay; an empty bay gets one new drive.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"

bin=build/bin
if [ -z "$("$bin/tavik-bay" list)" ]; then
    "$bin/tavik-bay" new >/dev/null
fi
if [ -x "$bin/TavikApp" ]; then
    exec "$bin/TavikApp" "$@"
fi
exec "$bin/tavik-bay" list
