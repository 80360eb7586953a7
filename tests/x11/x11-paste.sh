#!/usr/bin/env bash
# Runs the X11 paste tests on a private X server.
#
#   x11-paste.sh TESTS OWNER
set -euo pipefail
tests=$1
owner=$2
top=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=../../scripts/lib/x-server.sh
source "$top/scripts/lib/x-server.sh"
work=$(mktemp -d)
trap 'stop_x_server; rm -rf "$work"' EXIT
start_x_server "$work" 800x600
QT_QPA_PLATFORM=xcb SKRIVIA_SELECTION_OWNER=$owner "$tests" "${@:3}"
