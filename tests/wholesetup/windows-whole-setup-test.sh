#!/usr/bin/env bash
# The whole setup under Wine, from the Windows zip: unpacked into a folder whose name has
# blanks, an apostrophe and Chinese characters, in a fresh Wine prefix on an X server of its
# own; run it on the private host of tests/support/on-private-host.sh, named "localhost"
# (loopback only). The shipped launcher.exe runs with its real waits, and the walk clicks
# through all three steps and both client buttons, then opens the help document by the link.
# Checked: every box and the buttons after each click, the bytes of hjpz.ini, the database as
# the host's tsql sees it, the client's copy, the help document opened by the shell, and that
# stop-engine.bat stops the engine.
# Usage: windows-whole-setup-test.sh <launcher-windows zip> <window-reader.exe> <ODBC driver>
set -euo pipefail
zip=$1 reader=$2 driver=$3
# shellcheck source=../support/windows/walk.sh
source "$(dirname "$0")/../support/windows/walk.sh"

work=$(mktemp -d /tmp/launcher-whole-setup-XXXXXX)
trap 'walk_session_stop; rm -rf "$work"' EXIT
walk_session_start "$work" "$reader" "$driver"
echo "[$SECONDS s] X server and Wine prefix ready"
client="$WINEPREFIX/drive_c/Program Files/蔚檀"
dist="$WINEPREFIX/drive_c/演示 it's 安装目录"
unpacked=$(walk_unpack "$zip" "$work/unpacked")
mv "$unpacked" "$dist"
gbk() { iconv -f UTF-8 -t CP936; }

# The configuration as shipped: code page 936 with CRLF line ends.
shipped=$(printf '; 蔚檀客户端配置\r\n[服务器ip]\r\nip=192.168.0.1\r\n端口=1433\r\n\r\n[ip]\r\nip=192.168.0.1\r\n\r\n[SQL服务器名称]\r\n服务器名称=SERVER\\HOME\r\n\r\n[数据库]\r\n名称=zabo\r\n' | gbk | od -An -tx1)
[[ $(od -An -tx1 <"$dist/hjpz.ini") == "$shipped" ]] ||
    { echo "the shipped hjpz.ini is not as expected:"; od -c "$dist/hjpz.ini"; exit 1; }

# Every box is captioned with the launcher's title.
title='筠栎软件安装程序'
at_start='   buttons: 第一步 on, 第二步 off, 第三步 off, 1、安装客户端 on, 2、自动环境配置 on, 退    出 on'

# A failed walk shows what it went through, up to the line naming the failed step.
transcript=$(walk_whole_setup "$dist") || { printf '%s\n' "$transcript"; exit 1; }
server_off='第一步 off, 第二步 off, 第三步 off'
clients='1、安装客户端 on, 2、自动环境配置 on'
done_state="   buttons: $server_off, $clients, 退    出 on"
walk_expect "the whole setup" "$transcript" "$at_start
-> 第一步
   buttons: $server_off, $clients, 退    出 off
   message box ($title): 第一步成功完成！
   done after * s
   buttons: 第一步 off, 第二步 on, 第三步 off, $clients, 退    出 off
-> 第二步
   buttons: $server_off, $clients, 退    出 off
   message box ($title): 第二步成功完成！
   done after * s
   buttons: 第一步 off, 第二步 off, 第三步 on, $clients, 退    出 off
-> 第三步
   buttons: 第一步 off, 第二步 off, 第三步 on, $clients, 退    出 off
   message box ($title): 第三步成功完成！
   message box ($title): 现在您可以安装客户端了！
   done after * s
$done_state
-> 1、安装客户端
$done_state
   message box ($title): 完成'1、安装客户端'后，请运行'2、自动环境配置！'
   done after * s
$done_state
-> 2、自动环境配置
$done_state
   message box ($title): 已完成客户端安装！
   done after * s
$done_state
-> 退    出
   the launcher ended with 0"
# The real waits: the steps' boxes come no sooner.
mapfile -t took < <(sed -n 's/^   done after \([0-9]*\) s$/\1/p' <<<"$transcript")
((took[0] >= 90 && took[1] >= 30)) || { echo "steps one and two took ${took[0]} s and ${took[1]} s"; exit 1; }

# This computer's address and name, in code page 936; the rest as shipped, the section ip gone.
written=$(printf '; 蔚檀客户端配置\r\n[服务器ip]\r\n端口=1433\r\nip=127.0.0.1\r\n\r\n[SQL服务器名称]\r\n服务器名称=LOCALHOST\\HOME\r\n\r\n[数据库]\r\n名称=zabo\r\n' | gbk | od -An -tx1)
[[ $(od -An -tx1 <"$dist/hjpz.ini") == "$written" ]] ||
    { echo "hjpz.ini after step three:"; od -c "$dist/hjpz.ini"; exit 1; }
cmp "$dist/hjpz.ini" "$client/hjpz.ini" || { echo "the client's copy differs"; exit 1; }

echo "[$SECONDS s] walked the whole setup"
# The help link, in the launcher started again: the shell opens the document it names.
helped=$(walk_start "$dist" >/dev/null && walk_open_help "$dist" && walk_exit) ||
    { printf '%s\n' "$helped"; exit 1; }
walk_expect "the help link" "$helped" "-> 怎样设置固定IP地址？
   the help document opened
-> 退    出
   the launcher ended with 0"
echo "[$SECONDS s] the help document opened"
# The instance as a client on the host finds it: by the browser, under this computer's name.
listed=$(printf 'SELECT name FROM sys.databases\ngo\nexit\n' |
    timeout 60 tsql -S 'localhost\home' -U sa -P tulip 2>&1) || true
grep -qx zabo <<<"$listed" || { echo "tsql said: $listed"; exit 1; }

echo "[$SECONDS s] listed by tsql"
(cd "$dist" && "$wine" cmd /c stop-engine.bat) </dev/null >/dev/null 2>&1 ||
    { echo "stop-engine.bat failed"; exit 1; }
echo "[$SECONDS s] engine stopped"
# Asked for the instance, the browser's port answers no more: nothing, or refused.
exec 3<>/dev/udp/127.0.0.1/1434
printf '\x04home\x00' >&3
if read -r -t 2 -N 1 _ <&3 2>/dev/null; then
    echo "the engine's browser still answers after stop-engine.bat"
    exit 1
fi
echo "the whole setup ran from $zip"
