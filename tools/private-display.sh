# Sourced by the scripts that run Windows programs under Wine on an X display of their own.
#   start_private_display <folder> <width>x<height>  starts Xvfb, sets DISPLAY and xvfb_pid
#   end_private_display <folder>   ends the wineserver of <folder>/prefix, Xvfb, and removes
#                                  the folder
start_private_display() {
    Xvfb -displayfd 3 -screen 0 "$2x24" -nolisten tcp 3>"$1/display" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do [[ -s $1/display ]] && break; sleep 0.1; done
    export DISPLAY=":$(cat "$1/display")"
}

end_private_display() {
    WINEPREFIX="$1/prefix" wineserver -k 2>/dev/null || true
    [[ -n ${xvfb_pid:-} ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$1"
}
