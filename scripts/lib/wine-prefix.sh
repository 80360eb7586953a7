# shellcheck shell=bash
# A Wine prefix of a script's own; sourced.
#
#   make_wine_prefix DIR   makes a 64-bit prefix in DIR and exports WINEPREFIX and the rest
#   end_wine_prefix        ends that prefix's wineserver and the Wine processes it serves
#
# The prefix is booted without a display, and with no offer to install Mono or Gecko, which our
# programs have no use for.
make_wine_prefix() {
    export WINEPREFIX=$1 WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    (unset DISPLAY WAYLAND_DISPLAY; wineboot -i </dev/null >/dev/null 2>&1)
    wineserver -w
}

# Nothing but this prefix's own: another prefix's server and programs are left running.
end_wine_prefix() {
    [ -n "${WINEPREFIX:-}" ] || return 0
    wineserver -k 2>/dev/null || true
}
