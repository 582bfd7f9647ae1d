#!/usr/bin/env bash
# Runs a command on a private Xvfb display and stops the server afterwards:
#   with-xvfb.sh COMMAND [ARGS...]
# The server takes the first free display number itself (-displayfd), so tests can run
# side by side, and only holders of a fresh cookie may connect to it. Exits with the
# command's status.
set -euo pipefail
if (($# == 0)); then
    echo "usage: with-xvfb.sh COMMAND [ARGS...]" >&2
    exit 2
fi
if ! command -v Xvfb >/dev/null || ! command -v xauth >/dev/null; then
    echo "with-xvfb.sh: Xvfb and xauth are needed (bash scripts/install-deps.sh)" >&2
    exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tavik-xvfb.XXXXXX")
server=
child=
stop_server() {
    if [ -n "$child" ]; then
        kill "$child" 2>/dev/null || true
    fi
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap stop_server EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

# The server accepts every cookie of its -auth file whatever display the entry names;
# the client looks its cookie up by display number, known only once the server runs.
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
touch "$work/server" "$work/client"
xauth -q -f "$work/server" add :0 . "$cookie"
mkfifo "$work/ready"
Xvfb -displayfd 3 -auth "$work/server" -nolisten tcp -screen 0 1280x1024x24 \
    3>"$work/ready" >"$work/log" 2>&1 &
server=$!
number=
read -r -t 30 number <"$work/ready" || true
if [ -z "$number" ]; then
    echo "with-xvfb.sh: Xvfb did not start:" >&2
    cat "$work/log" >&2
    exit 2
fi

export DISPLAY=":$number" XAUTHORITY="$work/client"
xauth -q -f "$XAUTHORITY" add "$DISPLAY" . "$cookie"
# Nothing outside this display: no Wayland, no accessibility bus to wait for.
unset WAYLAND_DISPLAY
export GDK_BACKEND=x11 NO_AT_BRIDGE=1

# In the background so that a signal to this script ends it at once, not after the
# command; the explicit redirection keeps the command's standard input.
status=0
"$@" <&0 &
child=$!
wait "$child" || status=$?
child=
exit "$status"
