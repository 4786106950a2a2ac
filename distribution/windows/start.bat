@echo off
rem Starts the installed engine of the instance "home" when it is not running; does nothing
rem when it is. What goes wrong is in the instance's setup.log.
setlocal
rem The system's Program Files, where MSSQL.exe installs, also for a 32-bit cmd on 64-bit
rem Windows, whose %ProgramFiles% is "Program Files (x86)".
set "programs=%ProgramFiles%"
if defined ProgramW6432 set "programs=%ProgramW6432%"
set "control=%programs%\Database Engine\home\bin\enginectl.exe"
if not exist "%control%" (
    echo The engine is not installed: run MSSQL.exe first. 1>&2
    exit /b 1
)
"%control%" start
exit /b %errorlevel%
