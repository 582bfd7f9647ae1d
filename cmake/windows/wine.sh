#!/usr/bin/env bash
# Runs the Windows programs of a build under Wine, in a prefix of the build's own (never
# ~/.wine), quietly and without a display.
#   wine.sh PREFIX run PROGRAM [ARGS...]   run one program, with its exit status
#   wine.sh PREFIX start                   make the prefix if need be, keep a wineserver up
#   wine.sh PREFIX stop                    end that wineserver and every program left in it
set -euo pipefail

export WINEPREFIX=$1
shift
export WINEDEBUG=-all
# No Mono or Gecko installer on first use: our programs need neither.
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
unset DISPLAY WAYLAND_DISPLAY

wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
[[ -x $wine ]] || wine=wine
server=$(command -v wineserver || echo /usr/lib/wine/wineserver)

# The first program in a new prefix makes it (about 15 s); a lock keeps two from doing so.
ensure_prefix() {
    [[ -f $WINEPREFIX/.made ]] && return
    mkdir -p "$(dirname "$WINEPREFIX")"
    exec 9>"$WINEPREFIX.lock"
    flock 9
    if [[ ! -f $WINEPREFIX/.made ]]; then
        rm -rf "$WINEPREFIX"
        "$wine" wineboot --init </dev/null >/dev/null 2>&1
        touch "$WINEPREFIX/.made"
    fi
    flock -u 9
    exec 9>&-
}

command=$1
shift
case $command in
run)
    ensure_prefix
    exec "$wine" "$@"
    ;;
start)
    ensure_prefix
    # A server that made the prefix, or one left by an earlier run, may still be up and
    # would refuse to be made persistent: end it first. Should another still win the race,
    # the tests run anyway, only with a server that may come and go between them.
    "$server" -k </dev/null >/dev/null 2>&1 || true
    "$server" -w </dev/null >/dev/null 2>&1 || true
    # The server goes to the background; it must not hold the caller's output open.
    "$server" -p </dev/null >/dev/null 2>&1 || true
    # Wine's own services start with the first program: here, rather than in a test.
    "$wine" cmd /c exit </dev/null >/dev/null 2>&1 || true
    ;;
stop)
    "$server" -k 2>/dev/null || true
    ;;
*)
    echo "wine.sh: unknown command $command" >&2
    exit 2
    ;;
esac
