#!/usr/bin/env bash
# The real program in a memory group of 512 MB (cgroup v1, made as root) while another program
# offers text on the clipboard; Ctrl+V. With 200 MB offered, Qt would fetch the whole text and
# make a UTF-16 copy of it, and the kernel would end the program before it could weigh them;
# now the program weighs the transfer as it comes, stops it, shows "Text exceeds memo
# capacity", and keeps its text, whether the owner says the size first (INCR's bound) or not.
# 40 MB fits, and comes in byte for byte. A save shows the text each time. Where no memory
# group can be made, it says so and skips (exit 77).
# Usage: paste-in-memory-group.sh PROGRAM OWNER ARTIFACT_DIR
set -euo pipefail
program=$1
owner=$2
artifacts=$3
mount=/sys/fs/cgroup/memory
own=$(sed -n 's/^[0-9]*:memory://p' /proc/self/cgroup)
if [ "$(id -u)" != 0 ] || [ -z "$own" ] || [ ! -f "$mount/memory.limit_in_bytes" ]; then
    echo "paste-in-memory-group: skipped: memory groups are made as root on a cgroup v1 memory hierarchy"
    exit 77
fi
mkdir -p "$artifacts"
work=$(mktemp -d)
group="$mount${own%/}/skrivia-paste-$$"
app=""
held=""
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null || true
    [ -n "$held" ] && kill "$held" 2>/dev/null && wait "$held" 2>/dev/null || true
    [ -d "$group" ] && rmdir "$group" 2>/dev/null || true
    stop_x_server
    rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=../../scripts/lib/x-server.sh
. "$(dirname "$0")/../../scripts/lib/x-server.sh"
start_x_server "$work" 1024x768 || { echo "paste-in-memory-group: no X server" >&2; exit 1; }

fail() { echo "paste-in-memory-group: $*" >&2; import -window root "$artifacts/paste-in-memory-group-failure.png" || true; exit 1; }
x_who=paste-in-memory-group

# One paste into the program in a fresh group: SIZE bytes offered, the owner's further
# arguments, and what should come of it (refused or pasted); the text is then saved and checked.
one_paste() {
    local size=$1 expect=$2
    shift 2
    yes '<p>Hej v&auml;rld, en rad text att klistra in.</p>' | head -c "$size" >"$work/offered" || true # yes ends on the closed pipe
    "$owner" CLIPBOARD "$work/offered" 262144 "$@" >"$work/owner.log" &
    held=$!
    for _ in $(seq 100); do grep -q owned "$work/owner.log" && break; sleep 0.1; done
    grep -q owned "$work/owner.log" || fail "the owner did not take the clipboard"

    mkdir "$group"
    echo $((512 << 20)) >"$group/memory.limit_in_bytes"
    sh -c 'echo $$ >"$1/cgroup.procs" && shift && exec "$@"' sh "$group" \
        env QT_QPA_PLATFORM=xcb LANG=C.UTF-8 "$program" &
    app=$!
    main=$(wait_window "^Skrivia v2.00$") || fail "the main window did not appear"
    sleep 0.5
    xdotool windowfocus --sync "$main" 2>/dev/null || true
    xdotool type --delay 40 "kept"
    xdotool key ctrl+v
    local name="paste-in-memory-group-$((size >> 20))mb${1:+-bound-$2}"
    if [ "$expect" = refused ]; then
        box=$(wait_window "^Skrivia$") ||
            fail "no error box came; the group's OOM kills: $(grep oom_kill "$group/memory.oom_control" || true)"
        sleep 0.3
        import -window root "$artifacts/$name.png"
        tail -n1 "$work/owner.log" | grep -q '^abandoned' || fail "the transfer was not stopped"
        xdotool windowfocus --sync "$box" 2>/dev/null || true
        xdotool key Return
        printf kept >"$work/expected"
    else
        for _ in $(seq 300); do grep -q done "$work/owner.log" && break; sleep 0.1; done
        grep -q done "$work/owner.log" || fail "the transfer did not end"
        { printf kept; perl -pe 's/\n/\r\n/' "$work/offered"; } >"$work/expected"
    fi
    sleep 0.5
    kill -0 "$app" 2>/dev/null ||
        fail "the program ended; the group's OOM kills: $(grep oom_kill "$group/memory.oom_control" || true)"
    echo "paste-in-memory-group: $((size >> 20)) MB offered${1:+ ($*)}: the group's peak" \
         "$(($(cat "$group/memory.max_usage_in_bytes") >> 20)) MB of 512; the owner: $(tail -n1 "$work/owner.log")"

    # Arkiv > Spara: the text is what it should be.
    xdotool windowfocus --sync "$main" 2>/dev/null || true
    read -r x y < <(xdotool getwindowgeometry --shell "$main" | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x, y}')
    xdotool mousemove $((x + 22)) $((y + 8)) click 1
    sleep 0.4
    xdotool key Down Down Down Return
    wait_window "Save|Spara" >/dev/null || fail "the save dialog did not appear"
    sleep 0.5
    local target="$work/sida.txt"
    rm -f "$target"
    xdotool type --delay 10 "$target"
    xdotool key Return
    for _ in $(seq 100); do [ -f "$target" ] && break; sleep 0.1; done
    [ -f "$target" ] || fail "no file was saved"
    sleep 1
    cmp -s "$target" "$work/expected" || { cp "$target" "$artifacts/paste-in-memory-group-saved.txt"; fail "the text became $(head -c 40 "$target")... ($(stat -c %s "$target") bytes), kept in $artifacts"; }
    kill "$app"; wait "$app" 2>/dev/null || true; app=""
    kill "$held"; wait "$held" 2>/dev/null || true; held=""
    rmdir "$group"
}

one_paste $((40 << 20)) pasted
one_paste $((200 << 20)) refused
one_paste $((200 << 20)) refused --bound 0
echo "paste-in-memory-group: the program went on each time, with its text"
