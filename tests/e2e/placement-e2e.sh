#!/usr/bin/env bash
# Where the dialogs first open under a real window manager (openbox), on a 1280x1024 screen:
# the outer frame, title bar and borders included, centred across with twice as much free
# space below it as above it. The offscreen tests cannot see this: there no window has a frame.
# Usage: placement-e2e.sh PROGRAM ARTIFACT_DIR
set -euo pipefail
program=$1
artifacts=$2
mkdir -p "$artifacts"
work=$(mktemp -d)
screen_w=1280
screen_h=1024
wm_pid=""
app=""
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null || true
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    stop_x_server
    rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=../../scripts/lib/x-server.sh
. "$(dirname "$0")/../../scripts/lib/x-server.sh"
start_x_server "$work" ${screen_w}x${screen_h} -dpi 96 || { echo "e2e: no X server" >&2; exit 1; }
start_openbox "$work" || exit 1

fail() { echo "e2e: $*" >&2; import -window root "$artifacts/placement-failure.png" || true; exit 1; }
x_who=e2e
# The outer frame as "x y width height": the window's inside and the frame extents the window
# manager announces for it.
frame_of() {
    local id=$1 x y w h extents l r t b
    x=$(xwininfo -id "$id" | sed -n 's/.*Absolute upper-left X: *//p')
    y=$(xwininfo -id "$id" | sed -n 's/.*Absolute upper-left Y: *//p')
    w=$(xwininfo -id "$id" | sed -n 's/.*Width: *//p')
    h=$(xwininfo -id "$id" | sed -n 's/.*Height: *//p')
    extents=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ' ')
    [ -n "$extents" ] || return 1
    IFS=, read -r l r t b <<<"$extents"
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}
# The frame once it has stopped moving: the dialog may be placed again when it is framed.
settled_frame_of() {
    local last="" now
    for _ in $(seq 30); do
        now=$(frame_of "$1" || true)
        [ -n "$now" ] && [ "$now" = "$last" ] && { echo "$now"; return 0; }
        last=$now
        sleep 0.2
    done
    return 1
}
check_placement() {
    local name=$1 id=$2 fx fy fw fh
    read -r fx fy fw fh < <(settled_frame_of "$id") || fail "$name: no frame extents"
    local want_x=$(((screen_w - fw) / 2)) want_y=$(((screen_h - fh) / 3))
    local above=$fy below=$((screen_h - fy - fh))
    echo "e2e: $name: frame ${fw}x${fh} at $fx,$fy (free above $above, below $below); the rule puts it at $want_x,$want_y"
    [ "$fx" -eq "$want_x" ] && [ "$fy" -eq "$want_y" ] || fail "$name opens at $fx,$fy, not at $want_x,$want_y"
}
open_menu_item() { # the main window, the menu's index in the bar from 0, the keys to the item
    local main=$1 menu=$2
    shift 2
    xdotool windowactivate --sync "$main" 2>/dev/null || true
    xdotool mousemove --window "$main" 22 8 click 1
    sleep 0.4
    for _ in $(seq "$menu"); do xdotool key Right; done
    sleep 0.2
    xdotool key "$@"
}

QT_QPA_PLATFORM=xcb LANG=C.UTF-8 "$program" &
app=$!
main=$(wait_window "^Skrivia v2.00$") || fail "the main window did not appear"
sleep 0.5

# Sök > Sök ord: Find is not modal, so it stays open beside the window.
open_menu_item "$main" 2 Return
find=$(wait_window "^Find$") || fail "the Find dialog did not appear"
check_placement "Find" "$find"
import -window root "$artifacts/placement-find.png"
xdotool key Escape
sleep 0.3

# Arkiv > Öppna and Arkiv > Spara, each answered with Esc.
for item in "Open:2" "Save As:3"; do
    title=${item%%:*}
    downs=()
    for _ in $(seq "${item##*:}"); do downs+=(Down); done
    open_menu_item "$main" 0 "${downs[@]}" Return
    dialog=$(wait_window "^$title$") || fail "the $title dialog did not appear"
    check_placement "$title" "$dialog"
    xdotool key Escape
    sleep 0.3
done
echo "e2e: Find, Open and Save first open where the placement rule puts their frames"
