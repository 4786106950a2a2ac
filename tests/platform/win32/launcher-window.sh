# Sourced by the tests that run launcher.exe on the test run's X display.
#   show_launcher <folder> <client width> <client height>
#       runs <folder>/launcher.exe under Wine (its process: launcher_pid) and waits for its
#       window (window; its frame: border and caption, which Wine draws itself; its place
#       and size: X, Y, WIDTH, HEIGHT); fails unless a frame of plausible size holds a
#       client area of the size given.
title='筠栎软件安装程序'
wine=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../../tools" && pwd)/wine

show_launcher() {
    local folder=$1 width=$2 height=$3
    (cd "$folder" && exec "$wine" launcher.exe) </dev/null >/dev/null 2>&1 &
    launcher_pid=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --name "^$title\$" | head -n1)
    [[ -n $window ]] || { echo "no window titled $title"; return 1; }
    eval "$(xdotool getwindowgeometry --shell "$window")"
    border=$(((WIDTH - width) / 2))
    caption=$((HEIGHT - height - 2 * border))
    echo "window ${WIDTH}x${HEIGHT} at $X,$Y; frame $border px, caption $caption px"
    if ((border < 0 || border > 8 || caption < 0 || caption > 60)); then
        echo "the window is ${WIDTH}x${HEIGHT}, not a ${width}x${height} client area in a frame"
        return 1
    fi
}
