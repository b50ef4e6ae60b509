param(
    [Parameter(Mandatory=$false)]
    [switch]$e
)

# The path of qob is captured before PATH changes.
$_QobBinPath = (Get-Command qob -ErrorAction SilentlyContinue).Source

{{env_var_pairs}}

function Parse-CMakeVersion {
    $cmakeFile = "{{orvik_path}}\tools\cmake\version.cmake"
    if (-not (Test-Path -LiteralPath $cmakeFile)) {
        Write-Error "CMake version file not found at: $cmakeFile"
        return $null
    }

    $major = $null
    $minor = $null
    $patch = $null
    try {
        $content = Get-Content -LiteralPath $cmakeFile -ErrorAction Stop
        foreach ($line in $content) {
            $line = $line.Trim()
            if ($line -match '^set\(ORVIK_VERSION_MAJOR' -and $line -match '\d+') { $major = $matches[0] }
            if ($line -match '^set\(ORVIK_VERSION_MINOR' -and $line -match '\d+') { $minor = $matches[0] }
            if ($line -match '^set\(ORVIK_VERSION_PATCH' -and $line -match '\d+') { $patch = $matches[0] }
        }
        if ($null -eq $major -or $null -eq $minor) {
            Write-Error "Could not find both major and minor version numbers"
            return $null
        }
        if ($null -ne $patch) {
            return "$major.$minor.$patch"
        }
        return "$major.$minor"
    } catch {
        Write-Error "Failed to read CMake version file: $($_.Exception.Message)"
        return $null
    }
}

$OrvikVersion = Parse-CMakeVersion
$OrvikVersionMajorMinor = if ($OrvikVersion -and $OrvikVersion -match '^\d+\.\d+') { $Matches[0] } else { "" }

function Print-EnvVariables {
    "PATH={{add_paths_extras}}"
    "QEV_ORVIK_VERSION=$OrvikVersionMajorMinor"
    "ORVIK_VERSION=$OrvikVersion"
    "SYSTEM_PATH={{current_system_path}}"
    $env_var_pairs.GetEnumerator() | ForEach-Object {
        Write-Host "$($_.Key)=$($_.Value)"
    }
}

function Register-OrvikCompletions {
    try {
        # The variable is set for this one call only.
        $previous = ${env:_ORVIK.PY_COMPLETE}
        ${env:_ORVIK.PY_COMPLETE} = 'powershell_source'
        try {
            $completionScript = & "{{python_bin_path}}" "{{orvik_path}}\tools\orvik.py" 2>$null | Out-String
        } finally {
            if ($null -eq $previous) {
                Remove-Item 'Env:_ORVIK.PY_COMPLETE' -ErrorAction SilentlyContinue
            } else {
                ${env:_ORVIK.PY_COMPLETE} = $previous
            }
        }
        # Older versions of the framework's command-line library cannot produce the script, and are skipped silently.
        if (-not [string]::IsNullOrWhiteSpace($completionScript)) {
            Invoke-Expression $completionScript
            Write-Host "Registered orvik.py tab completion (powershell)."
        }
    } catch {}
}

# With -e the environment is printed and nothing changes.
if ($e) {
    Print-EnvVariables
    return
}

# Activate.ps1 would put back the PATH from before a virtual environment that is active, and so drop the tools.
if ($env:_OLD_VIRTUAL_PATH) {
    $env:PATH = $env:_OLD_VIRTUAL_PATH
    Remove-Item 'Env:_OLD_VIRTUAL_PATH'
}

$env:QEV_ORVIK_VERSION = "$OrvikVersionMajorMinor"
$env:ORVIK_VERSION = "$OrvikVersion"
$env_var_pairs.GetEnumerator() | ForEach-Object {
    Set-Item -Path "env:$($_.Key)" -Value $_.Value
}

$env:PATH = "{{add_paths_extras}};$env:PATH"

function global:Invoke-orvikpy {
    & "{{python_bin_path}}" "{{orvik_path}}\tools\orvik.py" @args
}
function global:qevtool {
    & "{{python_bin_path}}" "{{orvik_path}}\components\qevtool_py\qevtool\qevtool.py" @args
}
function global:qevtool.py {
    qevtool @args
}
function global:qevefuse {
    & "{{python_bin_path}}" "{{orvik_path}}\components\qevtool_py\qevtool\qevefuse.py" @args
}
function global:qevefuse.py {
    qevefuse @args
}
function global:qevsecure {
    & "{{python_bin_path}}" "{{orvik_path}}\components\qevtool_py\qevtool\qevsecure.py" @args
}
function global:qevsecure.py {
    qevsecure @args
}
function global:refreshctl.py {
    & "{{python_bin_path}}" "{{orvik_path}}\components\fw_refresh\refreshctl.py" @args
}
function global:layoutctl.py {
    & "{{python_bin_path}}" "{{orvik_path}}\components\flash_layout\layoutctl.py" @args
}
New-Alias -Name orvik.py -Value Invoke-orvikpy -Force -Scope Global

. "{{orvik_python_env_path}}\Scripts\Activate.ps1"

Register-OrvikCompletions

Write-Host 'ORVIK PowerShell Environment'
Write-Host '-------------------------'
Write-Host 'Environment variables set:'
Write-Host "ORVIK_PATH: $env:ORVIK_PATH"
Write-Host "ORVIK_TOOLS_PATH: $env:ORVIK_TOOLS_PATH"
Write-Host "ORVIK_PYTHON_ENV_PATH: $env:ORVIK_PYTHON_ENV_PATH"
Write-Host ''
Write-Host 'Custom commands available:'
Write-Host 'orvik.py - Use this to run ORVIK commands (e.g., orvik.py build)'
Write-Host 'qevtool.py'
Write-Host 'qevefuse.py'
Write-Host 'qevsecure.py'
Write-Host 'refreshctl.py'
Write-Host 'layoutctl.py'
Write-Host ''
Write-Host 'Python environment activated.'
Write-Host 'You can now use ORVIK commands and Python tools.'

# Keeps the selection in qob_orvik.json in step, for editors. A failure is silent.
if ($_QobBinPath) {
    try {
        # Only in a pipeline does PowerShell wait for a graphical program and learn its exit code.
        & $_QobBinPath select "{{orvik_version}}" 2>$null | Out-Host
        if ($LASTEXITCODE -eq 0) { Write-Host "qob select {{orvik_version}}" }
    } catch {}
}
