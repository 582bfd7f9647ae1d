#!/usr/bin/env bash
# Runs the Windows programs of a build under Wine, in a prefix of the build's own (never
# ~/.wine), quietly and without a display; with TAVIK_WINE_DISPLAY=1, on the prefix's own
# Xvfb display that `start` brings up.
#   wine.sh PREFIX run PROGRAM [ARGS...]   run one program, with its exit status
#   wine.sh PREFIX start [KEEPER]          make the prefix if need be, keep a wineserver and
#                                          an Xvfb display up; KEEPER, a program that holds
#                                          the prefix's desktop on that display until `stop`
#   wine.sh PREFIX stop                    end that wineserver, every program left in it and
#                                          the display
#   wine.sh PREFIX x86                     whether this machine runs 32-bit programs
# A 32-bit program runs in the same prefix (WoW64) under Wine's 32-bit loader. Where that
# loader cannot run, `run` and `x86` say so in one line and exit with status 77: ctest
# reports such a test as not run.
set -euo pipefail

export WINEPREFIX
WINEPREFIX=$(realpath -m "$1")  # Wine takes only an absolute path
shift
export WINEDEBUG=${TAVIK_WINEDEBUG:--all}
# No Mono or Gecko installer on first use: our programs need neither. No menu entries and
# icons for the installer's shortcuts in the user's own desktop folders either.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEARCH=win64
unset DISPLAY WAYLAND_DISPLAY

# The display of `start`: its number, server process and cookie.
display=$WINEPREFIX.display
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../scripts/display.sh
source "$here/../../scripts/display.sh"

wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
[[ -x $wine ]] || wine=wine
# Debian's wine32:i386; TAVIK_WINE32 names another (a missing one shows a machine without).
wine32=${TAVIK_WINE32:-/usr/lib/wine/wine}
readonly kNotRun=77
# The prefix's settings, imported again whenever they change: fonts for the faces the
# dialogs ask for, and windows without a window manager.
reg_files=("$here/fonts.reg" "$here/display.reg")
# Wine's own Tahoma and Marlett (fonts-wine): Wine 8 here looks for them in the prefix's
# Fonts folder only, and without them "MS Shell Dlg" and the caption buttons get other faces.
wine_fonts=/usr/share/wine/fonts
own_fonts=(tahoma.ttf tahomabd.ttf marlett.ttf)
# The fonts found count among the settings: once fonts-wine is installed, they are copied.
settings=$(cat "${reg_files[@]}" && for file in "${own_fonts[@]}"; do
    if [[ -f $wine_fonts/$file ]]; then echo "$file"; fi
done)
settings=$(md5sum <<<"$settings" | cut -d' ' -f1)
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
        for file in "${own_fonts[@]}"; do
            if [[ -f $wine_fonts/$file ]]; then
                cp "$wine_fonts/$file" "$WINEPREFIX/drive_c/windows/Fonts/"
            else
                echo "wine.sh: no $wine_fonts/$file: dialogs get other faces" \
                    "(bash scripts/install-deps.sh)" >&2
            fi
        done
        echo "$settings" >"$WINEPREFIX/.settings"
    fi
    flock -u 9
    exec 9>&-
}

# The PE machine of a program file: 014c for a 32-bit (i386) one; nothing for a name that is
# not a file of ours (Wine's own commands).
pe_machine() {
    [[ -f $1 ]] || return 0
    local offset
    offset=$(od -An -tu4 -j60 -N4 "$1" | tr -d ' ')
    [[ $(od -An -tx1 -j"$offset" -N4 "$1" | tr -d ' ') == 50450000 ]] || return 0
    od -An -tx2 -j$((offset + 4)) -N2 "$1" | tr -d ' '
}

x86_runs() {
    [[ -x $wine32 ]] && "$wine32" --version >/dev/null 2>&1 && return
    echo "this machine cannot run 32-bit Windows programs ($wine32 does not run;" \
        "bash scripts/install-deps.sh installs wine32:i386): 32-bit tests not run" >&2
    return 1
}

# The loader for PROGRAM: the 32-bit one for a 32-bit program, else wine64 (which also
# makes the prefix and runs Wine's own commands). Fails where a 32-bit one cannot run.
loader=$wine
choose_loader() {
    loader=$wine
    if [[ $(pe_machine "$1") == 014c ]]; then
        x86_runs || return 1
        loader=$wine32
    fi
}

# Only the programs that are to show windows get the display: elsewhere a window the
# system opens on its own (an error box of the shell) would wait for a person.
use_display() {
    [[ ${TAVIK_WINE_DISPLAY:-} == 1 ]] || return 0
    if ! display_up "$display"; then
        echo "wine.sh: no display is up for windows ($0 $WINEPREFIX start)" >&2
        return 0
    fi
    display_use "$display"
}

# Wine ends a desktop once its last program has ended, and the next program makes it again
# with its own display, or none: KEEPER holds it, made on the display, until `stop` ends
# every program of the prefix. A 32-bit keeper where 32-bit programs cannot run is left out.
keep_desktop() {
    local keeper=$1 ready=$WINEPREFIX.keeper line=
    [[ -n $keeper ]] && display_up "$display" || return 0
    choose_loader "$keeper" 2>/dev/null || return 0
    rm -f "$ready"
    mkfifo "$ready"
    setsid "$loader" "$keeper" >"$ready" 2>/dev/null </dev/null &
    read -r -t 60 line <"$ready" || true
    rm -f "$ready"
    if [[ $line != ready* ]]; then
        echo "wine.sh: $keeper did not hold the desktop: windows may find no display" >&2
    fi
}

command=$1
shift
case $command in
run)
    choose_loader "$1" || exit $kNotRun
    ensure_prefix
    use_display
    # ctest lists each test program's tests, one after another, before `start`: each would
    # find a server that ends a few seconds after its last client, and one that comes just
    # as it ends fails. A server kept five minutes serves them all; `start` replaces it and
    # `stop` ends it. With a server up, this changes nothing. Listing changes nothing
    # either, so a listing that failed without a word is tried again. The listing goes
    # through files, not pipes: Wine's services, which the first program of a server
    # starts, keep its output open for as long as they live, and ctest would wait for them.
    if [[ " $* " == *" --gtest_list_tests "* ]]; then
        "$server" -p300 </dev/null >/dev/null 2>&1 || true
        # Wine's services start with a server's first program and keep its output open
        # until the server ends: five minutes on the listing's output, were it the first.
        "$wine" cmd /c exit </dev/null >/dev/null 2>&1 || true
        output=$(mktemp "${TMPDIR:-/tmp}/wine-listing.XXXXXX")
        trap 'rm -f "$output" "$output.err"' EXIT
        for attempt in 1 2 3; do
            status=0
            "$loader" "$@" </dev/null >"$output" 2>"$output.err" || status=$?
            cat "$output.err" >&2
            listing=$(cat "$output")
            if ((status == 0)) || [[ -n $listing ]]; then
                printf '%s\n' "$listing"
                exit "$status"
            fi
            echo "wine.sh: listing the tests of $1 failed with status $status (attempt $attempt)" >&2
            sleep 2
        done
        exit "$status"
    fi
    exec "$loader" "$@"
    ;;
start)
    ensure_prefix
    # The display lives on after this call, until `stop`.
    display_up "$display" || display_start "$display" --detached ||
        echo "wine.sh: the prefix's programs get no display for windows" >&2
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
    keep_desktop "${1:-}"
    ;;
stop)
    "$server" -k 2>/dev/null || true
    display_stop "$display"
    ;;
x86)
    x86_runs || exit $kNotRun
    ;;
*)
    echo "wine.sh: unknown command $command" >&2
    exit 2
    ;;
esac
