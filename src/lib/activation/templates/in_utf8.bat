@echo off
REM CMD reads each line in the code page of the console, and this file is UTF-8.
for /f "tokens=2 delims=:." %%c in ('chcp') do set "_QobCodePage=%%c"
chcp 65001 >nul
{{script}}
if defined _QobCodePage chcp %_QobCodePage% >nul
set "_QobCodePage="
