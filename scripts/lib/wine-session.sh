# Sourced by the scripts that start Wine.
#   wine_prefix_prepare PREFIX          checks the locale, exports Wine's settings, makes PREFIX
#                                       once and gives it Wine's own fonts
#   wine_session_start PREFIX [DEPTH]   starts Xvfb on a free display, prepares PREFIX, starts
#                                       its server
#   wine_session_stop                   stops what start started
# After prepare WINEPREFIX, WINEDEBUG, WINEDLLOVERRIDES and LC_ALL are exported; after start
# DISPLAY too. Both return non-zero, saying why in one line, when Wine cannot be run.

wine_fonts_dir=/usr/share/wine/fonts

# Without the glibc locale Wine cannot turn Cyrillic file names into Unix ones: opening
# such a file fails as if it were missing, and the window's title reaches X as "????".
wine_require_locale() {
    if [ "$(LC_ALL=ru_RU.UTF-8 locale charmap 2>/dev/null)" != UTF-8 ]; then
        echo "The locale ru_RU.UTF-8 is missing; Wine needs it for Cyrillic file names. Run scripts/setup, which generates it." >&2
        return 1
    fi
}

# This Wine does not load the fonts that fonts-wine installs from where they lie, only from
# the prefix's Fonts folder; without them Tahoma is drawn with a wider stand-in and the
# caption buttons lose their symbols.
wine_prefix_fonts() {
    local fonts="$WINEPREFIX/drive_c/windows/Fonts"
    if [ ! -d "$wine_fonts_dir" ]; then
        echo "Wine's fonts are missing ($wine_fonts_dir). Run scripts/setup, which installs fonts-wine." >&2
        return 1
    fi
    mkdir -p "$fonts"
    cp -u "$wine_fonts_dir"/* "$fonts"/
}

wine_prefix_prepare() {
    local prefix=$1
    wine_require_locale || return 1
    export WINEPREFIX=$prefix
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml="
    export LC_ALL=ru_RU.UTF-8
    mkdir -p "$(dirname "$prefix")"
    if [ ! -f "$prefix/system.reg" ]; then
        wineboot -i </dev/null >/dev/null 2>&1
    fi
    wine_prefix_fonts
}

wine_session_free_display() {
    local n=90
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    echo "$n"
}

wine_session_start() {
    local prefix=$1 depth=${2:-24}
    wine_require_locale || return 1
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
    wine_prefix_prepare "$prefix" || return 1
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
