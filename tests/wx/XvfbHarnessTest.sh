#!/usr/bin/env bash
# scripts/with-xvfb.sh: a private display for the command, its status passed on, and no
# server left behind, also when the harness itself is stopped; scripts/display.sh's
# detached display, used and stopped by other processes than its starter.
#   XvfbHarnessTest.sh WITH_XVFB WX_PROGRAM
set -euo pipefail
with_xvfb=$1
program=$2
display_sh=$(dirname "$with_xvfb")/display.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The server's pid: the one Xvfb reading the cookie file beside the command's own.
record_server='pgrep -f "^Xvfb .*-auth ${XAUTHORITY%/*}/server" > "$0"'

# A program shows its dialog; a client without the cookie is refused.
bash "$with_xvfb" bash -c "$record_server"'; "$1" && ! env -u XAUTHORITY "$1" 2>/dev/null' \
    "$work/pid" "$program" || fail "a wx program did not run on the display, or a stranger did"
server=$(cat "$work/pid")
! kill -0 "$server" 2>/dev/null || fail "Xvfb $server still runs after the command"

# The command's exit status comes back unchanged.
status=0
bash "$with_xvfb" sh -c 'exit 7' || status=$?
((status == 7)) || fail "exit status $status instead of 7"

# Stopped while the command runs: the command and the server end too.
bash "$with_xvfb" bash -c "$record_server"'; echo $$ > "$0.child"; exec sleep 60' "$work/pid2" &
harness=$!
for ((i = 0; i < 100; i++)); do
    [ -s "$work/pid2.child" ] && break
    sleep 0.1
done
[ -s "$work/pid2.child" ] || fail "the command did not start"
kill -TERM "$harness"
status=0
wait "$harness" || status=$?
((status == 143)) || fail "a stopped harness gave status $status"
for pid in "$(cat "$work/pid2")" "$(cat "$work/pid2.child")"; do
    for ((i = 0; i < 50; i++)); do
        kill -0 "$pid" 2>/dev/null || continue 2
        sleep 0.1
    done
    fail "process $pid still runs after the harness was stopped"
done
# A display that outlives its starter (cmake/windows/wine.sh's, kept between programs):
# another process uses it with the cookie, and stopping it from a third ends the server.
display=$work/detached
bash -c 'source "$1"; display_start "$2" --detached' _ "$display_sh" "$display" ||
    fail "no detached display"
bash -c 'source "$1"; display_up "$2" && display_use "$2" && "$3"' _ "$display_sh" "$display" \
    "$program" || fail "a wx program did not run on the detached display"
server=$(cat "$display/pid")
bash -c 'source "$1"; display_stop "$2"' _ "$display_sh" "$display"
! kill -0 "$server" 2>/dev/null || fail "Xvfb $server still runs after display_stop"
[[ ! -e $display ]] || fail "display_stop left $display"
echo "ok"
