# shellcheck shell=bash
# The one way the tests get a display: a private Xvfb on the first free number (the server
# picks it, -displayfd, so builds and tests side by side never collide), which only holders
# of a fresh cookie may use. Sourced by scripts/with-xvfb.sh (a display for one command)
# and cmake/windows/wine.sh (a display for a Wine prefix, kept up between its programs).
#   display_start DIR [--detached]  start one; DIR, made afresh, keeps its number, pid,
#                                   cookies and log; --detached: in a session of its own,
#                                   so that it outlives the caller's process group
#   display_up DIR                  whether DIR's server still runs
#   display_use DIR                 export DISPLAY and XAUTHORITY for its clients
#   display_stop DIR                end the server and remove DIR
# display_start says why in one line on standard error and fails when it cannot start one.

display_start() {
    local dir=$1 detached=${2:-}
    if ! command -v Xvfb >/dev/null || ! command -v xauth >/dev/null; then
        echo "no display: Xvfb and xauth are needed (bash scripts/install-deps.sh)" >&2
        return 1
    fi
    rm -rf "$dir"
    mkdir -m 700 "$dir"
    # The server accepts every cookie of its -auth file whatever display the entry names;
    # the client looks its cookie up by display number, known only once the server runs.
    local cookie number=
    cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
    touch "$dir/server" "$dir/client"
    xauth -q -f "$dir/server" add :0 . "$cookie"
    mkfifo "$dir/ready"
    local server=(Xvfb -displayfd 3 -auth "$dir/server" -nolisten tcp -screen 0 1280x1024x24)
    if [[ $detached == --detached ]]; then
        setsid "${server[@]}" 3>"$dir/ready" </dev/null >"$dir/log" 2>&1 &
    else
        "${server[@]}" 3>"$dir/ready" </dev/null >"$dir/log" 2>&1 &
    fi
    echo $! >"$dir/pid"
    read -r -t 30 number <"$dir/ready" || true
    if [[ -z $number ]]; then
        echo "no display: Xvfb did not start:" >&2
        cat "$dir/log" >&2
        display_stop "$dir"
        return 1
    fi
    echo "$number" >"$dir/number"
    xauth -q -f "$dir/client" add ":$number" . "$cookie"
}

display_up() {
    [[ -f $1/pid && -f $1/number ]] && kill -0 "$(cat "$1/pid")" 2>/dev/null
}

display_use() {
    DISPLAY=":$(cat "$1/number")"
    export DISPLAY XAUTHORITY=$1/client
    unset WAYLAND_DISPLAY
}

display_stop() {
    local dir=$1 pid
    if [[ -f $dir/pid ]]; then
        pid=$(cat "$dir/pid")
        kill "$pid" 2>/dev/null || true
        # The caller's own child is waited for. A server that another process started (a
        # detached one) gets a few seconds, then is killed: once this returns, it is gone.
        if ! wait "$pid" 2>/dev/null; then
            local tries=0
            while kill -0 "$pid" 2>/dev/null; do
                if ((++tries == 50)); then
                    kill -KILL "$pid" 2>/dev/null || true
                fi
                sleep 0.1
            done
        fi
    fi
    rm -rf "$dir"
}
