@echo off
rem Stops the installed engine of the instance "home" cleanly when it runs.
rem What goes wrong is in the instance's setup.log.
setlocal
rem The system's Program Files, where MSSQL.exe installs, also for a 32-bit cmd on 64-bit
rem Windows, whose %ProgramFiles% is "Program Files (x86)".
set "programs=%ProgramFiles%"
if defined ProgramW6432 set "programs=%ProgramW6432%"
set "control=%programs%\Database Engine\home\bin\enginectl.exe"
if not exist "%control%" exit /b 0
"%control%" stop
exit /b %errorlevel%
