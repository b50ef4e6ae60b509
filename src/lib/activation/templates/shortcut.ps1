# Otherwise the script goes on after a failure, and ends with 0.
$ErrorActionPreference = 'Stop'

$iconPath = "$env:USERPROFILE\Icons\qob.ico"
$desktop = [Environment]::GetFolderPath("Desktop")
$WshShell = New-Object -comObject WScript.Shell
$Shortcut = $WshShell.CreateShortcut("$desktop\ORVIK_{{name}}_Powershell.lnk")
$Shortcut.TargetPath = "powershell.exe"
$Shortcut.Arguments = "-NoExit -ExecutionPolicy Bypass -NoProfile -Command `"& {. {{custom_profile_filename}}}`""
$Shortcut.WorkingDirectory = $desktop
$Shortcut.IconLocation = $iconPath
$Shortcut.Save()

Write-Host "Shortcut created on the desktop: ORVIK_{{name}}_Powershell.lnk" -ForegroundColor Green
