#!/usr/bin/env bash
# The launcher's own step one under Wine, with its real wait of 90 s: 6.5 s into it a second
# program finds the window answering (not hung by Windows' 5-second rule) and clicks
# 1、安装客户端, as the mouse does through X; neither click runs the client button's handler
# (its box, then zabo.exe), during the wait or after it. Once step one's box is closed, the
# same click does. MSSQL.exe and zabo.exe are the marker program, which leaves
# "<its path>.ran" behind when it runs.
# Usage: launcher-wait-test.sh <launcher.exe> <marker_program.exe> <hung_window_probe.exe>
#                              <window-reader.exe>
set -euo pipefail
launcher=$1 marker=$2 probe=$3 reader=$4
# shellcheck source=launcher-window.sh
source "$(dirname "$0")/launcher-window.sh"
[[ -n ${DISPLAY:-} ]] || { echo "no X display"; exit 77; }

work=$(mktemp -d)
launcher_pid=
trap '[[ -n $launcher_pid ]] && kill "$launcher_pid" 2>/dev/null; rm -rf "$work"' EXIT
cp "$launcher" "$work/launcher.exe"
cp "$marker" "$work/MSSQL.exe"
cp "$marker" "$work/zabo.exe"
show_launcher "$work" 513 600
# The middle of a button, from its place in the window's description.
click() { xdotool mousemove --window "$window" $((border + $1)) $((border + caption + $2)) click 1; }
wait_for() { for _ in $(seq 100); do [[ -e $1 ]] && return 0; sleep 0.1; done; return 1; }

sleep 1 # the first paint
click $((8 + 44 + 60)) $((80 + 360 + 12)) # 第一步
wait_for "$work/MSSQL.exe.ran" || { echo "step one started no MSSQL.exe"; exit 1; }
started=$SECONDS
sleep 6.5
"$wine" "$probe" "$title" 0 '1、安装客户端' || { echo "the window did not answer during the wait"; exit 1; }
click $((8 + 28 + 76)) $((488 + 36 + 24)) # 1、安装客户端
echo "answering, and clicked, $((SECONDS - started)) s into the wait"

# The box the handler shows within the seconds given: its text, and a click on its OK.
answer_box() {
    local ok_x ok_y text
    "$wine" "$reader" "$title" settle "$1" || { echo "no box came"; return 1; }
    IFS=$'\t' read -r _ _ ok_x ok_y _ text < <("$wine" "$reader" "$title" boxes | head -n1)
    echo "after $((SECONDS - started)) s: $text"
    [[ $text == "$2" ]] || { echo "expected the box '$2'"; return 1; }
    xdotool mousemove "$ok_x" "$ok_y" click 1
}

answer_box 120 '第一步成功完成！'
sleep 2
[[ -z $("$wine" "$reader" "$title" boxes) && ! -e $work/zabo.exe.ran ]] ||
    { echo "a click made during the wait ran 1、安装客户端's handler after it"; exit 1; }

# The client button's handler shows its box, then starts zabo.exe.
click $((8 + 28 + 76)) $((488 + 36 + 24))
answer_box 10 "完成'1、安装客户端'后，请运行'2、自动环境配置！'"
wait_for "$work/zabo.exe.ran" || { echo "1、安装客户端 started nothing after the wait either"; exit 1; }
echo "the click after the wait started zabo.exe"
