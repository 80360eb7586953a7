#!/usr/bin/env bash
# The built program on a real X server, driven as a user drives it: it starts and shows its
# window, takes typed text, saves it through the real save dialog, and ends with Avsluta.
# Usage: editor-e2e.sh PROGRAM ARTIFACT_DIR
set -euo pipefail
program=$1
artifacts=$2
mkdir -p "$artifacts"
work=$(mktemp -d)
app=""
cleanup() { [ -n "$app" ] && kill "$app" 2>/dev/null || true; stop_x_server; rm -rf "$work"; }
trap cleanup EXIT
# shellcheck source=../../scripts/lib/x-server.sh
. "$(dirname "$0")/../../scripts/lib/x-server.sh"
start_x_server "$work" 1024x768 || { echo "e2e: no X server" >&2; exit 1; }

fail() { echo "e2e: $*" >&2; import -window root "$artifacts/failure.png" || true; exit 1; }
x_who=e2e

QT_QPA_PLATFORM=xcb LANG=C.UTF-8 "$program" &
app=$!
main=$(wait_window "^Skrivia v2.00$") || fail "the main window did not appear"
sleep 0.5
xdotool windowfocus --sync "$main" 2>/dev/null || true
xdotool type --delay 40 "Hej <b>värld</b>"
xdotool key Return
xdotool type --delay 40 "rad två"
sleep 0.2
import -window root "$artifacts/typed.png"

# Arkiv > Spara, through the menu as a user clicks it.
read -r x y < <(xdotool getwindowgeometry --shell "$main" | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x, y}')
xdotool mousemove $((x + 22)) $((y + 8)) click 1
sleep 0.4
import -window root "$artifacts/menu.png"
xdotool key Down Down Down Return
dialog=$(wait_window "Save|Spara") || fail "the save dialog did not appear"
sleep 0.5
target="$work/sida.txt"
xdotool type --delay 10 "$target"
xdotool key Return
for _ in $(seq 50); do [ -f "$target" ] && break; sleep 0.1; done
[ -f "$target" ] || fail "no file was saved"
expected=$(printf 'Hej <b>v\xe4rld</b>\r\nrad tv\xe5')
[ "$(cat "$target")" = "$expected" ] || { od -c "$target" >&2; fail "the saved bytes differ"; }
import -window root "$artifacts/saved.png"

# Arkiv > Avsluta ends the program without a question.
xdotool mousemove $((x + 22)) $((y + 8)) click 1
sleep 0.4
xdotool key Up Return
for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app" 2>/dev/null; then fail "Avsluta did not end the program"; fi
wait "$app" || fail "the program ended with an error"
app=""
echo "e2e: typed, saved through the dialog, bytes on disk as typed, Avsluta ended the program"
