# shellcheck shell=bash
# A private X server for a script that drives the program on a screen of its own; sourced.
#
#   start_x_server WORK_DIR WIDTHxHEIGHT [XVFB_ARGUMENTS...]
#
# Sets DISPLAY and x_server_pid once the server answers. The server picks a display number no
# other server holds and says which once it listens. It does not reset when its last client
# leaves: without -noreset, the program, started just after a first client had asked the server
# whether it was up, once met the server in its reset and aborted ("could not connect to display").
start_x_server() {
    local work=$1 screen=$2
    shift 2
    # The redirection empties the file only in the new process, perhaps after the wait below
    # has looked: an earlier server's number must not be read there.
    rm -f "$work/x-display"
    Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset "$@" \
        3>"$work/x-display" >"$work/x-server.log" 2>&1 &
    x_server_pid=$!
    for _ in $(seq 100); do [ -s "$work/x-display" ] && break; sleep 0.1; done
    if [ -s "$work/x-display" ]; then
        DISPLAY=:$(head -n1 "$work/x-display")
        export DISPLAY
        for _ in $(seq 50); do
            kill -0 "$x_server_pid" 2>/dev/null || break
            xdpyinfo >/dev/null 2>&1 && return 0
            sleep 0.1
        done
    fi
    echo "x-server: no X server answered; it printed:" >&2
    cat "$work/x-server.log" >&2
    stop_x_server
    return 1
}

# Ends the server and waits for it, so that its socket and lock are gone before the script ends.
stop_x_server() {
    [ -n "${x_server_pid:-}" ] || return 0
    kill "$x_server_pid" 2>/dev/null || true
    wait "$x_server_pid" 2>/dev/null || true
    x_server_pid=""
}

# openbox with its default configuration, whatever this user has set up; sets wm_pid. It names
# itself on the root window before it is ready for windows, and a window mapped in between stayed
# unmapped in about one run of four; its theme is named once it is ready.
start_openbox() {
    local work=$1
    XDG_CONFIG_HOME=$work/openbox-config openbox >/dev/null 2>&1 &
    # shellcheck disable=SC2034 # the caller ends it
    wm_pid=$!
    for _ in $(seq 100); do
        xprop -root _OB_THEME 2>/dev/null | grep -q '"' && return 0
        sleep 0.1
    done
    echo "x-server: openbox did not become ready" >&2
    return 1
}

# Prints the id of the first visible window whose name matches the pattern $1, waiting up to
# 30 s; fails at once, saying so, when the program whose pid is in $app has ended. Messages
# start with $x_who (the script's own name).
wait_window() {
    for _ in $(seq 300); do
        xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 && return 0
        [ -z "${app:-}" ] || kill -0 "$app" 2>/dev/null || { echo "${x_who:-x}: the program ended" >&2; return 1; }
        sleep 0.1
    done
    return 1
}
