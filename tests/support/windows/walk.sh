# shellcheck shell=bash
# The walk through the Windows launcher under Wine, shared by the Windows demo and the
# whole-setup test: real clicks (xdotool) on the real window, and the window's texts and
# states read by window-reader.exe, which runs under the same wineserver. Each function
# prints what it sees; the test compares those lines, the demo shows them. Source this file.
#
# walk_session_start <work folder> <window-reader.exe> <ODBC driver> starts the Wine
# environment of tools/wine-environment.sh with its X server, and ODBC whose driver
# "SQL Server" is FreeTDS's of the programs' width (the build's WINE_ODBC_DRIVER), on the
# private host of on-private-host.sh; walk_session_stop ends them.
# Screenshots go to WALK_SHOTS when it is set. walk_unpack unpacks a zip of the distribution;
# walk_expect compares what a walk printed with the lines a test expects.
#
# Every wait has a deadline. walk_whole_setup stops at the first step that shows an error box
# or fails, and ends with the line "The walk failed at <step>: <why>", also kept in
# walk_failure.

# shellcheck source=../../../tools/wine-environment.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../../tools/wine-environment.sh"

walk_title='筠栎软件安装程序'
walk_launcher_pid=
walk_shot_count=0
walk_error=   # the first error box of the last step
walk_why=     # why the last step could not go on
walk_failure= # the line that ended walk_whole_setup

walk_session_start() {
    local work=$1 driver=$3
    WALK_READER=$2
    [[ ${LAUNCHER_PRIVATE_HOST:-} == 1 ]] || { echo "run this on-private-host.sh"; return 1; }
    mkdir -p "$work/odbc"
    wine_environment_start "$work" 800x640 || return 1
    # Wine's odbc32 hands the launcher's calls to the host's unixODBC of the launcher's width,
    # and so to the driver of that width.
    [[ -f $driver ]] || { echo "FreeTDS's ODBC driver $driver is not installed"; return 1; }
    printf '[SQL Server]\nDriver=%s\n' "$driver" >"$work/odbc/odbcinst.ini"
    export ODBCSYSINI="$work/odbc"
}

walk_session_stop() {
    if [[ -n $walk_launcher_pid ]]; then
        kill "$walk_launcher_pid" 2>/dev/null
        wait "$walk_launcher_pid" 2>/dev/null
        walk_launcher_pid=
    fi
    wine_environment_stop
}

walk_inspect() {
    # Longer than any settle asked for: a reader that hangs does not hold up the walk.
    timeout 300 "$wine" "$WALK_READER" "$walk_title" "$@" 2>/dev/null
}

# Says why the step cannot go on, and fails.
walk_cannot() {
    walk_why=$1
    echo "$1"
    return 1
}

walk_shot() {
    [[ -n ${WALK_SHOTS:-} ]] || return 0
    local file
    walk_shot_count=$((walk_shot_count + 1))
    file=$(printf '%s/%02d-%s.png' "$WALK_SHOTS" "$walk_shot_count" "$1")
    import -window root "$file"
    echo "   screenshot $file"
}

# One line with every push button and whether it is enabled, in the window's order.
walk_buttons() {
    walk_inspect buttons | awk -F '\t' '{ line = line sep $1 " " $2; sep = ", " }
        END { print "   buttons: " line }'
}

walk_start() {
    local dist=$1
    (cd "$dist" && exec "$wine" launcher.exe) </dev/null >/dev/null 2>&1 &
    walk_launcher_pid=$!
    for _ in $(seq 300); do
        [[ -n $(walk_inspect buttons) ]] && { sleep 0.5; walk_buttons; return 0; }
        sleep 0.1
    done
    walk_cannot "the launcher's window did not appear"
}

# Clicks the button with this text and waits until the window reacts: the button is disabled,
# a box is open or the window is gone.
walk_click() {
    local text=$1 where
    echo "-> $text"
    where=$(walk_inspect buttons | awk -F '\t' -v text="$text" '$1 == text { print $3, $4 }')
    [[ -n $where ]] || { walk_cannot "no button $text"; return 1; }
    # shellcheck disable=SC2086 # x and y
    xdotool mousemove $where click 1
    for _ in $(seq 100); do
        walk_inspect buttons | awk -F '\t' -v text="$text" '$1 == text { found = 1; off = $2 == "off" }
            END { exit found && !off }' && break
        [[ -n $(walk_inspect boxes) ]] && break
        sleep 0.1
    done
    # Past the handler's first changes, which follow each other at once.
    sleep 0.5
}

# Answers every box the handler shows, in order, until it ends; waits out the step's own wait,
# for timeout seconds at most. The first error box is kept in walk_error.
walk_boxes() {
    local timeout=$1 box kind
    local -a field
    while :; do
        walk_inspect settle "$timeout" || { walk_cannot "it did not end within $timeout s"; return 1; }
        box=$(walk_inspect boxes | head -n1)
        [[ -n $box ]] || break
        # handle, icon|plain, x and y of OK, caption, text; an empty caption stays a field
        mapfile -t -d $'\t' field < <(printf '%s' "$box")
        kind=message
        [[ ${field[1]} == icon ]] && kind=error
        echo "   $kind box (${field[4]-}): ${field[5]-}"
        [[ $kind == error && -z $walk_error ]] && walk_error=${field[5]-}
        walk_shot "$kind"
        xdotool mousemove "${field[2]}" "${field[3]}" click 1
        for _ in $(seq 100); do walk_inspect exists "${field[0]}" || continue 2; sleep 0.1; done
        walk_cannot "the box did not close"
        return 1
    done
}

# A click on a button of the window and all that follows it, up to the buttons' new states.
walk_step() {
    local text=$1 timeout=${2:-30} started=$SECONDS
    walk_error=
    walk_click "$text" || return 1
    walk_buttons
    walk_boxes "$timeout" || return 1
    echo "   done after $((SECONDS - started)) s"
    walk_buttons
    walk_shot "$(tr -d ' ' <<<"$text")"
}

# Closes the launcher by its exit button; it must end with 0.
walk_exit() {
    local status=0
    walk_click '退    出' || return 1
    for _ in $(seq 200); do kill -0 "$walk_launcher_pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$walk_launcher_pid" 2>/dev/null && { walk_cannot "the launcher did not end"; return 1; }
    wait "$walk_launcher_pid" || status=$?
    walk_launcher_pid=
    echo "   the launcher ended with $status"
}

# Clicks the window's help link with the help document in the folder the launcher started in,
# its type given an "open" command that copies it to "<document>.opened", and waits for the
# copy: the document was opened by the shell, found by its name in the current folder.
walk_open_help() {
    local dist=$1 document='设置固定IP地址.mht' command link where
    printf 'help\r\n' >"$dist/$document"
    command='"C:\windows\system32\cmd.exe" /c copy "%1" "%1.opened"'
    if ! "$wine" reg add 'HKCR\.mht' /ve /d LauncherWalk.Document /f >/dev/null 2>&1 ||
        ! "$wine" reg add 'HKCR\LauncherWalk.Document\shell\open\command' /ve /d "$command" \
            /f >/dev/null 2>&1; then
        walk_cannot "the help document's type was not registered"
        return 1
    fi
    link=$(walk_inspect links | head -n1)
    [[ -n $link ]] || { walk_cannot "no link"; return 1; }
    echo "-> ${link%%$'\t'*}"
    where=${link#*$'\t'}
    xdotool mousemove "${where%$'\t'*}" "${where#*$'\t'}" click 1
    for _ in $(seq 300); do
        cmp -s "$dist/$document" "$dist/$document.opened" &&
            { echo "   the help document opened"; return 0; }
        sleep 0.1
    done
    [[ -f $dist/$document.opened ]] && { walk_cannot "the help document was opened, not as it is"; return 1; }
    walk_cannot "the help document did not open within 30 s"
}

# A step of the whole setup, which goes on only when it showed no error box.
walk_setup_step() {
    local text=$1
    if ! walk_step "$@"; then
        walk_failure="The walk failed at $text: $walk_why"
    elif [[ -n $walk_error ]]; then
        walk_failure="The walk failed at $text: $walk_error"
    else
        return 0
    fi
    echo "$walk_failure"
    return 1
}

# The whole setup, as an operator does it: the three server steps with their real waits
# (the launcher's own time plus a minute at most), the client setup, the configuration copy
# once the client's folder is there, and exit. What follows a failed step is skipped.
walk_whole_setup() {
    local dist=$1 client
    client="$WINEPREFIX/drive_c/Program Files/蔚檀"
    walk_failure=
    if ! walk_start "$dist"; then
        walk_failure="The walk failed at the start: $walk_why"
        echo "$walk_failure"
        return 1
    fi
    walk_shot window
    walk_setup_step 第一步 150 || return 1
    walk_setup_step 第二步 90 || return 1
    walk_setup_step 第三步 105 || return 1
    walk_setup_step 1、安装客户端 || return 1
    for _ in $(seq 300); do [[ -n $(ls -A "$client" 2>/dev/null) ]] && break; sleep 0.1; done
    walk_setup_step 2、自动环境配置 || return 1
    if ! walk_exit; then
        walk_failure="The walk failed at 退    出: $walk_why"
        echo "$walk_failure"
        return 1
    fi
}

# Unpacks the zip into the folder and prints the one folder it holds, which has launcher.exe.
walk_unpack() {
    local zip=$1 folder=$2
    local -a top
    python3 -m zipfile -e "$zip" "$folder" || return 1
    top=("$folder"/*)
    if [[ ${#top[@]} != 1 || ! -f ${top[0]}/launcher.exe ]]; then
        echo "no one folder with launcher.exe in $zip" >&2
        return 1
    fi
    printf '%s\n' "${top[0]}"
}

# Compares the walk's lines with the expected ones, printing them; expected lines may hold *
# for any text.
walk_expect() {
    local what=$1 actual=$2 expected=$3 i
    local -a got wanted
    mapfile -t got <<<"$actual"
    mapfile -t wanted <<<"$expected"
    for ((i = 0; i < ${#got[@]} || i < ${#wanted[@]}; i++)); do
        local pattern=${wanted[i]-}
        pattern=${pattern//\\/\\\\} # a backslash stands for itself
        # shellcheck disable=SC2053 # the expected line is a pattern
        if [[ ${got[i]-} != $pattern ]]; then
            echo "$what, line $((i + 1)): expected '${wanted[i]-}', got '${got[i]-}'"
            printf '%s\n' "$actual"
            return 1
        fi
    done
    echo "== $what"
    printf '%s\n' "$actual"
}
