@echo off

REM The path of qob is captured before PATH changes.
set _QobBinPath=
for /f "delims=" %%i in ('where qob 2^>nul') do set "_QobBinPath=%%i" & goto :qob_found
:qob_found

{{env_var_pairs}}

REM The version comes from the checkout. Each number is read with the parenthesis that ends its line.
set OrvikVersion=
set OrvikVersionMajor=
set OrvikVersionMinor=
set OrvikVersionPatch=
for /f "usebackq tokens=1,2 delims==# " %%a in ("{{orvik_path}}\tools\cmake\version.cmake") do (
    if "%%a"=="set(ORVIK_VERSION_MAJOR" call set "OrvikVersionMajor=%%b"
    if "%%a"=="set(ORVIK_VERSION_MINOR" call set "OrvikVersionMinor=%%b"
    if "%%a"=="set(ORVIK_VERSION_PATCH" call set "OrvikVersionPatch=%%b"
)
if defined OrvikVersionMajor if defined OrvikVersionMinor (
    set OrvikVersionMajor=%OrvikVersionMajor:~0,-1%
    set OrvikVersionMinor=%OrvikVersionMinor:~0,-1%
)
if defined OrvikVersionPatch set OrvikVersionPatch=%OrvikVersionPatch:~0,-1%
if defined OrvikVersionMajor if defined OrvikVersionMinor (
    if defined OrvikVersionPatch (
        set OrvikVersion=%OrvikVersionMajor%.%OrvikVersionMinor%.%OrvikVersionPatch%
    ) else (
        set OrvikVersion=%OrvikVersionMajor%.%OrvikVersionMinor%
    )
)

if "%~1"=="-e" goto print_env

set QEV_ORVIK_VERSION=%OrvikVersionMajor%.%OrvikVersionMinor%
set ORVIK_VERSION=%OrvikVersion%
set "PATH={{add_paths_extras}};{{orvik_path}}\tools;%PATH%"

if exist "{{orvik_python_env_path}}\Scripts\activate.bat" call "{{called_python_env_path}}\Scripts\activate.bat"

REM Activating the virtual environment changes PATH.
set "PATH={{add_paths_extras}};{{orvik_path}}\tools;%PATH%"

doskey orvik.py="{{macro_python}}" "{{macro_orvik_path}}\tools\orvik.py" $*
doskey qevtool.py="{{macro_python}}" "{{macro_orvik_path}}\components\qevtool_py\qevtool\qevtool.py" $*
doskey qevtool="{{macro_python}}" "{{macro_orvik_path}}\components\qevtool_py\qevtool\qevtool.py" $*
doskey qevefuse.py="{{macro_python}}" "{{macro_orvik_path}}\components\qevtool_py\qevtool\qevefuse.py" $*
doskey qevefuse="{{macro_python}}" "{{macro_orvik_path}}\components\qevtool_py\qevtool\qevefuse.py" $*
doskey qevsecure.py="{{macro_python}}" "{{macro_orvik_path}}\components\qevtool_py\qevtool\qevsecure.py" $*
doskey qevsecure="{{macro_python}}" "{{macro_orvik_path}}\components\qevtool_py\qevtool\qevsecure.py" $*
doskey refreshctl.py="{{macro_python}}" "{{macro_orvik_path}}\components\fw_refresh\refreshctl.py" $*
doskey layoutctl.py="{{macro_python}}" "{{macro_orvik_path}}\components\flash_layout\layoutctl.py" $*

echo ORVIK Command Prompt Environment
echo ---------------------------------
echo Environment variables set:
REM A value that is expanded late is never read as a command.
setlocal EnableDelayedExpansion
echo ORVIK_PATH: !ORVIK_PATH!
echo ORVIK_TOOLS_PATH: !ORVIK_TOOLS_PATH!
echo ORVIK_PYTHON_ENV_PATH: !ORVIK_PYTHON_ENV_PATH!
endlocal
echo.
echo Custom commands available:
echo orvik.py - Use this to run ORVIK commands (e.g., orvik.py build)
echo qevtool.py
echo qevefuse.py
echo qevsecure.py
echo refreshctl.py
echo layoutctl.py
echo.
echo Python environment activated.
echo You can now use ORVIK commands and Python tools.

REM Keeps the selection in qob_orvik.json in step, for editors.
if defined _QobBinPath (
    "%_QobBinPath%" select "{{orvik_version}}" 2>nul
)
goto :end

:print_env
setlocal
set "PATH={{add_paths_extras}};{{orvik_path}}\tools;%PATH%"
setlocal EnableDelayedExpansion
echo PATH=!PATH!
endlocal
endlocal
echo QEV_ORVIK_VERSION=%OrvikVersionMajor%.%OrvikVersionMinor%
echo ORVIK_VERSION=%OrvikVersion%
echo SYSTEM_PATH={{current_system_path}}
{{env_var_pairs_print}}
goto :end

:end
REM No SETLOCAL surrounds the changes,
REM so they stay in the session that runs this file with CALL.
