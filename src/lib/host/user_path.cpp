#include "host/user_path.hpp"

#include "base/log.hpp"
#include "base/placeholders.hpp"
#include "base/quoting.hpp"
#include "host/files.hpp"
#include "host/processes/command_executor.hpp"
#include "host/search_path.hpp"
#include "host/trees.hpp"

namespace qob {
namespace {

// It goes through the registry because [Environment] would expand the %VARIABLE% entries and store them as plain text.
// The message at the end tells running programs, the Explorer above all, to read the environment again.
constexpr std::string_view kUserPathScript = R"ps1($ErrorActionPreference = 'Stop'
$NewDir = {{new_dir}}
try {
    $key = [Microsoft.Win32.Registry]::CurrentUser.CreateSubKey('Environment')
    $oldPath = $key.GetValue('Path', $null, [Microsoft.Win32.RegistryValueOptions]::DoNotExpandEnvironmentNames)
    if ($null -eq $oldPath) {
        $oldPath = ''
        $kind = [Microsoft.Win32.RegistryValueKind]::ExpandString
    } else {
        $kind = $key.GetValueKind('Path')
    }
    $parts = $oldPath.Split(';') | Where-Object { $_ -ne '' }
    $exists = $false
    foreach ($part in $parts) {
        foreach ($p in $part, [Environment]::ExpandEnvironmentVariables($part)) {
            if ($p.TrimEnd('\').Equals($NewDir.TrimEnd('\'), [StringComparison]::OrdinalIgnoreCase)) { $exists = $true }
        }
    }
    if ($exists) {
        Write-Output "Already present: $NewDir"
        exit 0
    }
    $newPath = if ($oldPath -eq '') { $NewDir } else { $NewDir + ';' + $oldPath }
    $key.SetValue('Path', [string]$newPath, $kind)
    if (-not ([System.Management.Automation.PSTypeName]'Win32.NativeMethods').Type) {
        Add-Type -Namespace Win32 -Name NativeMethods -MemberDefinition '
            [DllImport("user32.dll", SetLastError = true, CharSet = CharSet.Auto)]
            public static extern IntPtr SendMessageTimeout(IntPtr window, uint message, UIntPtr wParam, string lParam,
                                                           uint flags, uint timeout, out UIntPtr result);'
    }
    $result = [UIntPtr]::Zero
    [void][Win32.NativeMethods]::SendMessageTimeout([IntPtr]0xffff, 0x1a, [UIntPtr]::Zero, 'Environment', 2, 5000,
                                                    [ref]$result)
    Write-Output "Added: $NewDir"
} catch {
    [Console]::Error.WriteLine($_)
    exit 1
}
)ps1";

void persist_if_possible(const Path& directory, std::string_view label) {
  if (const auto persisted = update_user_path_registry(directory); !persisted) {
    log::debug("Failed to add {} to registry: {}", label, persisted.error());
  }
}

/// `product` is "Git" or "Python", and `found` lists its programs, the best first.
Result<Path> directory_of_first(const std::vector<Path>& found, const Path& tools_directory, std::string_view product) {
  const std::string program = to_lower(product) + ".exe";
  if (found.empty()) {
    return fail("{} not found in {}. {} installation may have failed.", program, tools_directory, product);
  }
  Path directory = found.front().parent();
  if (directory == tools_directory) {
    return fail(
        "{} found directly in tools_dir ({}), expected it to be in a subdirectory. "
        "Archive extraction may have unexpected structure.",
        program, tools_directory);
  }
  log::debug("Found {} installation at: {}", product, directory);
  return directory;
}

}  // namespace

Result<std::string> add_to_path(const Path& directory) {
  auto path = environment_variable("PATH").value_or("");
  if (lists_directory(path, directory.text())) {
    log::debug("{} already in current process PATH, skipping", directory);
  } else {
    path = put_first_in_path(directory);
    log::debug("Added {} to current process PATH", directory);
  }
  if (const auto persisted = update_user_path_registry(directory); !persisted) {
    log::warn("Failed to persist {} to registry PATH: {}", directory, persisted.error());
    return fail(context("Failed to update registry PATH")(persisted.error()));
  }
  return path;
}

void add_git_to_path(const Path& git_root) {
  put_first_in_path(git_root / "bin");
  log::debug("Updated current process PATH with git: {}", put_first_in_path(git_root / "cmd"));
  persist_if_possible(git_root / "cmd", "git_cmd");
  persist_if_possible(git_root / "bin", "git_bin");
}

void add_python_to_path(const Path& python_directory) {
  log::debug("Updated current process PATH with python: {}", put_first_in_path(python_directory));
  if (const Path scripts = python_directory / "Scripts"; exists(scripts)) {
    log::debug("Updated current process PATH with python Scripts: {}", put_first_in_path(scripts));
    persist_if_possible(scripts, "Scripts");
  } else {
    log::debug("Scripts directory does not exist, skipping: {}", scripts);
  }
  persist_if_possible(python_directory, "python_dir");
}

Result<void> update_user_path_registry(const Path& directory) {
  if (!on_windows()) {
    return {};
  }
  QOB_TRY(const auto ended,
          CommandExecutor::run_script(user_path_script(directory)).map_error(context("PowerShell failed")));
  if (!ended.success()) {
    return fail("Registry PATH update failed: {} {}", to_valid_utf8(ended.errors), to_valid_utf8(ended.output));
  }
  return {};
}

std::string user_path_script(const Path& directory) {
  return fill_placeholders(replace_all(kUserPathScript, "\n", "\r\n"), "{{", "}}",
                           {{"new_dir", quote_powershell(directory.text())}});
}

Result<Path> find_git_in_tools_dir(const Path& tools_directory) {
  return directory_of_first(find_files_by_name(tools_directory, "git", "exe"), tools_directory, "Git");
}

Result<Path> find_python_in_tools_dir(const Path& tools_directory) {
  // The usual place comes first, because every virtual environment in the tools folder has a python.exe too.
  const Path usual = tools_directory / "python" / "python.exe";
  const auto found = is_file(usual) ? std::vector{usual} : find_files_by_name(tools_directory, "python", "exe");
  return directory_of_first(found, tools_directory, "Python");
}

}  // namespace qob
