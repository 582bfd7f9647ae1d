#!/usr/bin/env bash
# Runs a command on a private Xvfb display (scripts/display.sh) and stops the server
# afterwards:
#   with-xvfb.sh COMMAND [ARGS...]
# Tests side by side each get their own display. Exits with the command's status.
set -euo pipefail
if (($# == 0)); then
    echo "usage: with-xvfb.sh COMMAND [ARGS...]" >&2
    exit 2
fi
# shellcheck source=display.sh
source "$(dirname "$0")/display.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/tavik-xvfb.XXXXXX")
child=
finish() {
    if [ -n "$child" ]; then
        kill "$child" 2>/dev/null || true
    fi
    display_stop "$work/display"
    rm -rf "$work"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

if ! display_start "$work/display"; then
    echo "with-xvfb.sh: cannot run $1 without a display" >&2
    exit 2
fi
display_use "$work/display"
# Nothing outside this display: no Wayland, no accessibility bus to wait for.
export GDK_BACKEND=x11 NO_AT_BRIDGE=1

# In the background so that a signal to this script ends it at once, not after the
# command; the explicit redirection keeps the command's standard input.
status=0
"$@" <&0 &
child=$!
wait "$child" || status=$?
child=
exit "$status"
