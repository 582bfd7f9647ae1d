#!/usr/bin/env bash
# Runs the Windows programs of a build under Wine, in a prefix of the build's own (never
# ~/.wine), quietly and without a display; with TAVIK_WINE_DISPLAY=1, on the prefix's own
# Xvfb display that `start` brings up.
#   wine.sh PREFIX run PROGRAM [ARGS...]   run one program, with its exit status
#   wine.sh PREFIX start                   make the prefix if need be, keep a wineserver and
#                                          an Xvfb display up
#   wine.sh PREFIX stop                    end that wineserver, every program left in it and
#                                          the display
set -euo pipefail

export WINEPREFIX
WINEPREFIX=$(realpath -m "$1")  # Wine takes only an absolute path
shift
export WINEDEBUG=${TAVIK_WINEDEBUG:--all}
# No Mono or Gecko installer on first use: our programs need neither.
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
unset DISPLAY WAYLAND_DISPLAY

# The display of `start`: its number, server process and cookie.
display=$WINEPREFIX.display

wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
[[ -x $wine ]] || wine=wine
# The prefix's settings, imported again whenever they change: fonts for the faces the
# dialogs ask for, and windows without a window manager.
here=$(cd "$(dirname "$0")" && pwd)
reg_files=("$here/fonts.reg" "$here/display.reg")
settings=$(cat "${reg_files[@]}" | md5sum | cut -d' ' -f1)
server=$(command -v wineserver || echo /usr/lib/wine/wineserver)

# The first program in a new prefix makes it (about 15 s); a lock keeps two from doing so.
ensure_prefix() {
    [[ -f $WINEPREFIX/.made && $(cat "$WINEPREFIX/.settings" 2>/dev/null) == "$settings" ]] &&
        return
    mkdir -p "$(dirname "$WINEPREFIX")"
    exec 9>"$WINEPREFIX.lock"
    flock 9
    if [[ ! -f $WINEPREFIX/.made ]]; then
        rm -rf "$WINEPREFIX"
        "$wine" wineboot --init </dev/null >/dev/null 2>&1
        touch "$WINEPREFIX/.made"
    fi
    if [[ $(cat "$WINEPREFIX/.settings" 2>/dev/null) != "$settings" ]]; then
        local file
        for file in "${reg_files[@]}"; do
            "$wine" regedit /S "Z:${file//\//\\}" </dev/null >/dev/null 2>&1
        done
        echo "$settings" >"$WINEPREFIX/.settings"
    fi
    flock -u 9
    exec 9>&-
}

display_up() {
    [[ -f $display/pid ]] && kill -0 "$(cat "$display/pid")" 2>/dev/null
}

# Only the programs that are to show windows get the display: elsewhere a window the
# system opens on its own (an error box of the shell) would wait for a person.
use_display() {
    [[ ${TAVIK_WINE_DISPLAY:-} == 1 ]] || return 0
    if ! display_up; then
        echo "wine.sh: no display is up for windows ($0 $WINEPREFIX start)" >&2
        return 0
    fi
    export DISPLAY=":$(cat "$display/number")" XAUTHORITY=$display/client
}

# An Xvfb on the first free display number, for the prefix's programs alone (a cookie).
start_display() {
    display_up && return
    if ! command -v Xvfb >/dev/null || ! command -v xauth >/dev/null; then
        echo "wine.sh: no display for windows: Xvfb and xauth are needed" \
            "(bash scripts/install-deps.sh)" >&2
        return
    fi
    rm -rf "$display"
    mkdir -m 700 "$display"
    local cookie number=
    cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
    touch "$display/server" "$display/client"
    xauth -q -f "$display/server" add :0 . "$cookie"
    mkfifo "$display/ready"
    setsid Xvfb -displayfd 3 -auth "$display/server" -nolisten tcp -screen 0 1280x1024x24 \
        3>"$display/ready" </dev/null >"$display/log" 2>&1 &
    echo $! >"$display/pid"
    read -r -t 30 number <"$display/ready" || true
    if [[ -z $number ]]; then
        echo "wine.sh: Xvfb did not start:" >&2
        cat "$display/log" >&2
        stop_display
        return
    fi
    echo "$number" >"$display/number"
    xauth -q -f "$display/client" add ":$number" . "$cookie"
}

stop_display() {
    if [[ -f $display/pid ]]; then
        kill "$(cat "$display/pid")" 2>/dev/null || true
    fi
    rm -rf "$display"
}

command=$1
shift
case $command in
run)
    ensure_prefix
    use_display
    # ctest lists each test program's tests, one after another, before `start`: each would
    # find a server that ends a few seconds after its last client, and one that comes just
    # as it ends fails. A server kept five minutes serves them all; `start` replaces it and
    # `stop` ends it. With a server up, this changes nothing. Listing changes nothing
    # either, so a listing that failed without a word is tried again.
    if [[ " $* " == *" --gtest_list_tests "* ]]; then
        "$server" -p300 </dev/null >/dev/null 2>&1 || true
        # Wine's services start with a server's first program and keep its output open
        # until the server ends: five minutes on the listing's output, were it the first.
        "$wine" cmd /c exit </dev/null >/dev/null 2>&1 || true
        for attempt in 1 2 3; do
            status=0
            listing=$("$wine" "$@") || status=$?
            if ((status == 0)) || [[ -n $listing ]]; then
                printf '%s\n' "$listing"
                exit "$status"
            fi
            echo "wine.sh: listing the tests of $1 failed with status $status (attempt $attempt)" >&2
            sleep 2
        done
        exit "$status"
    fi
    exec "$wine" "$@"
    ;;
start)
    ensure_prefix
    start_display
    # Wine's services start here and keep the desktop up: on the display, so that the
    # desktop's driver is the display's; programs without it then simply have no windows.
    TAVIK_WINE_DISPLAY=1 use_display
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
    stop_display
    ;;
*)
    echo "wine.sh: unknown command $command" >&2
    exit 2
    ;;
esac
