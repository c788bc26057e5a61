# A display server of the test's own, started and waited for: Xvfb for X11, a headless Weston for Wayland.
# Sourcing it only defines the functions; each takes the folder for its logs and skips the test (exit 77)
# when the server cannot start.
# shellcheck shell=bash

# wait_for_server PID LOG NAME TEST...: polls TEST until it succeeds; skips when the server at PID ends or
# 30 s pass first, showing its LOG.
wait_for_server() {
    local pid=$1 log=$2 name=$3
    shift 3
    local deadline=$((SECONDS + 30))
    until "$@"; do
        if ! kill -0 "$pid" 2>/dev/null || ((SECONDS >= deadline)); then
            echo "SKIP: $name could not start:" >&2
            cat "$log" >&2
            exit 77
        fi
        sleep 0.1 # the poll interval, not a synchronisation
    done
}

# start_xvfb FOLDER: Xvfb picks a free display number and writes it to us when it is ready; sets xvfb_pid
# and exports DISPLAY.
start_xvfb() {
    local folder=$1
    rm -f "$folder/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$folder/display" >"$folder/xvfb.log" 2>&1 &
    xvfb_pid=$!
    wait_for_server "$xvfb_pid" "$folder/xvfb.log" Xvfb test -s "$folder/display"
    DISPLAY=":$(head -n1 "$folder/display")"
    export DISPLAY
}

# start_weston FOLDER SOCKET: a headless Weston serving SOCKET in XDG_RUNTIME_DIR; sets weston_pid.
start_weston() {
    local folder=$1 socket=$2
    weston --backend=headless-backend.so --socket="$socket" --idle-time=0 --shell=desktop-shell.so \
        >"$folder/weston.log" 2>&1 &
    weston_pid=$!
    wait_for_server "$weston_pid" "$folder/weston.log" Weston test -S "$XDG_RUNTIME_DIR/$socket"
}
