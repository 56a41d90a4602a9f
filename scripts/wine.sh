# Sourced by ./dev: the project's own Wine prefix, and a private desktop to run tests on.

export WINEPREFIX=$build/wine
export WINEDEBUG=${WINEDEBUG:--all}
# Without winedbg a crash ends the process instead of opening a dialog that nobody will close.
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d;winemenubuilder.exe=d"
export LC_ALL=C.UTF-8

# Once in some thousand starts, Linux puts the heap at an address that Wine needs, and the program ends without a word.
fixed_addresses=(command)
! setarch -R true 2>/dev/null || fixed_addresses=(setarch -R)
wine() { "${fixed_addresses[@]}" wine "$@"; }

prepare_wine() {
    install_packages wine wine64 fonts-wine fonts-liberation
    [[ -f $WINEPREFIX/complete ]] && return
    say "Making a Wine prefix"
    : >"$build/wine.log"
    local try
    for try in 1 2 3; do
        make_prefix >>"$build/wine.log" 2>&1 && break
        ((try < 3)) || fail "Wine could not start; see build/wine.log"
    done
    touch "$WINEPREFIX/complete"
}

# A prefix whose making failed half way is not to be trusted, so each try starts from nothing.
make_prefix() {
    if [[ -d $WINEPREFIX ]]; then
        stop_wine
        rm -rf "$WINEPREFIX"
    fi
    # Wine draws the frames itself, as the private desktop has no window manager. Only the host, which may run on the
    # user's desktop, works with one.
    local settings='HKCU\Software\Wine'
    DISPLAY= wine wineboot --init &&
        DISPLAY= wine reg add "$settings\X11 Driver" /v Decorated /d N /f &&
        DISPLAY= wine reg add "$settings\X11 Driver" /v Managed /d N /f &&
        DISPLAY= wine reg add "$settings\AppDefaults\pavhost.exe\X11 Driver" /v Managed /d Y /f &&
        # The font of the caption's buttons, which Debian's Wine does not find by itself.
        ln -sf /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/" &&
        wineserver -w
}

stop_wine() {
    wineserver -k 2>/dev/null || true
    wineserver -w
}

# Starts an X server and Wine's background processes; both end with this script. None of them may hold the lock that
# run_alone took: should the script be killed, they live on, and the idle user below outlives it by a moment anyway,
# which would turn away the next run.
start_private_desktop() {
    install_packages xvfb
    prepare_wine
    stop_wine
    local display
    exec {pipe}< <(exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset 2>/dev/null {desktop_lock}>&-)
    xvfb=$!
    trap 'stop_wine; kill "$xvfb"' EXIT
    read -r -t 60 -u "$pipe" display || fail "Xvfb did not start"
    export DISPLAY=:$display
    # Wine starts its desktop process on demand and ends it with its last user. Started by a test, it would hold that
    # test's output open for as long as other tests run, so start it here, and keep an idle user until we end.
    wineserver -p {desktop_lock}>&-
    (tail -f --pid=$$ /dev/null | wine cmd) >/dev/null 2>&1 {desktop_lock}>&- &
    wine rundll32 user32.dll,GetDesktopWindow >/dev/null 2>&1 </dev/null
}
