# Sourced by the scripts: a private X display and Wine prefix for running Windows programs.
#   wine_session_start PREFIX [DEPTH]   starts Xvfb on a free display, makes PREFIX once, starts its server
#   wine_session_stop                   stops what start started
# After start DISPLAY, WINEPREFIX, WINEDEBUG, WINEDLLOVERRIDES and LC_ALL are exported.

wine_session_free_display() {
    local n=90
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    echo "$n"
}

wine_session_start() {
    local prefix=$1 depth=${2:-24}
    local display
    display=$(wine_session_free_display)
    Xvfb ":$display" -screen 0 "1280x1024x$depth" -nolisten tcp >/dev/null 2>&1 &
    WINE_SESSION_XVFB=$!
    local i
    for i in $(seq 1 100); do
        [ -e "/tmp/.X11-unix/X$display" ] && break
        sleep 0.1
    done
    export DISPLAY=":$display"
    export WINEPREFIX=$prefix
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml="
    export LC_ALL=ru_RU.UTF-8
    mkdir -p "$(dirname "$prefix")"
    if [ ! -f "$prefix/system.reg" ]; then
        wineboot -i </dev/null >/dev/null 2>&1
    fi
    # The first Wine program starts the server; keep its output away from any pipe.
    wineboot </dev/null >/dev/null 2>&1
}

wine_session_stop() {
    [ -n "${WINEPREFIX:-}" ] && wineserver -k >/dev/null 2>&1
    if [ -n "${WINE_SESSION_XVFB:-}" ]; then
        kill "$WINE_SESSION_XVFB" 2>/dev/null
        wait "$WINE_SESSION_XVFB" 2>/dev/null
    fi
    WINE_SESSION_XVFB=
    return 0
}
