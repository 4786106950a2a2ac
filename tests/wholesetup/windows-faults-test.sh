#!/usr/bin/env bash
# Faults under Wine, from the Windows zip unpacked without MSSQL.exe and before the client
# is installed: step one's program that cannot start and the configuration's copy into the
# missing client folder are error boxes that leave the buttons as they were, and nothing is
# made in the client's place. In a fresh Wine prefix on an X server of its own; run it on
# the private host of tests/support/on-private-host.sh.
# Usage: windows-faults-test.sh <launcher-windows zip> <window-reader.exe> <ODBC driver>
set -euo pipefail
zip=$1 reader=$2 driver=$3
# shellcheck source=../support/windows/walk.sh
source "$(dirname "$0")/../support/windows/walk.sh"

work=$(mktemp -d /tmp/launcher-faults-XXXXXX)
trap 'walk_session_stop; rm -rf "$work"' EXIT
walk_session_start "$work" "$reader" "$driver"
client="$WINEPREFIX/drive_c/Program Files/蔚檀"
faulty="$WINEPREFIX/drive_c/缺少 setup"
unpacked=$(walk_unpack "$zip" "$work/unpacked")
mv "$unpacked" "$faulty"
rm "$faulty/MSSQL.exe"

title='筠栎软件安装程序'
at_start='   buttons: 第一步 on, 第二步 off, 第三步 off, 1、安装客户端 on, 2、自动环境配置 on, 退    出 on'
transcript=$(
    walk_start "$faulty"
    walk_step 第一步
    walk_step 2、自动环境配置
    walk_exit
)
walk_expect "without MSSQL.exe" "$transcript" "$at_start
-> 第一步
$at_start
   error box ($title): 无法启动程序“MSSQL.exe”：*
   done after * s
$at_start
-> 2、自动环境配置
$at_start
   error box ($title): 无法将“hjpz.ini”复制到“c:\\Program Files\\蔚檀\\hjpz.ini”：*
   done after * s
$at_start
-> 退    出
   the launcher ended with 0"
[[ ! -e $client ]] || { echo "the client's folder appeared without the client setup"; exit 1; }
