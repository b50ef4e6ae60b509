#include "host/powershell.hpp"

#include "base/quoting.hpp"
#include "host/files.hpp"
#include "host/processes/command_executor.hpp"

namespace qob {
namespace {

constexpr const char* kProgramNames[] = {"pwsh.exe", "powershell.exe"};

// Without the byte-order mark, Windows PowerShell 5.1 reads the file in the ANSI code page. 3072 is TLS 1.2.
constexpr std::string_view kPrologue =
    "\xEF\xBB\xBF"
    "$ProgressPreference = 'SilentlyContinue'\r\n"
    "$env:PSModulePath = [System.Environment]::GetEnvironmentVariable('PSModulePath', 'Machine')\r\n"
    "Import-Module Microsoft.PowerShell.Security -Force\r\n"
    "Set-ExecutionPolicy Bypass -Scope Process -Force\r\n"
    "[System.Net.ServicePointManager]::SecurityProtocol = "
    "[System.Net.ServicePointManager]::SecurityProtocol -bor 3072\r\n";

std::optional<std::string> existing_file(std::string_view path) {
  return is_file(path) ? std::optional(std::string(path)) : std::nullopt;
}

/// None when the program cannot be started or fails.
Strings answer_lines(const std::string& program, const Strings& arguments) {
  const auto answer = execute_command(program, arguments);
  return answer && answer->success() ? split_lines(to_valid_utf8(answer->output)) : Strings();
}

std::optional<std::string> find_in_usual_places() {
  const auto system_root = environment_variable("SystemRoot").value_or(R"(C:\Windows)");
  for (const auto& candidate : {
           environment_variable("ProgramFiles").value_or(R"(C:\Program Files)") + R"(\PowerShell\7\pwsh.exe)",
           environment_variable("ProgramFiles(x86)").value_or(R"(C:\Program Files (x86))") +
               R"(\PowerShell\7\pwsh.exe)",
           system_root + R"(\System32\WindowsPowerShell\v1.0\powershell.exe)",
           system_root + R"(\SysWOW64\WindowsPowerShell\v1.0\powershell.exe)",
       }) {
    if (is_file(candidate)) {
      return candidate;
    }
  }
  return std::nullopt;
}

/// Reads a line of `reg query`, such as `(Default)    REG_SZ    "C:\pwsh.exe"`.
std::optional<std::string> registered_file(std::string_view line) {
  constexpr std::string_view kType = "REG_SZ";
  const auto sides = split_once(line, kType);
  return sides ? existing_file(trim(trim(sides->second.substr(0, sides->second.find(kType))), "\"")) : std::nullopt;
}

std::optional<std::string> find_in_registry() {
  for (const char* name : kProgramNames) {
    for (const char* hive : {"HKLM", "HKCU"}) {
      const auto key = fmt::format(R"({}\SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\{})", hive, name);
      for (const auto& line : answer_lines("reg", {"query", key, "/ve"})) {
        if (auto file = registered_file(line)) {
          return file;
        }
      }
    }
  }
  return std::nullopt;
}

std::optional<std::string> find_in_path() {
  for (const char* name : kProgramNames) {
    for (const auto& line : answer_lines("where.exe", {name})) {
      if (auto file = existing_file(trim(line))) {
        return file;
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::string find_powershell() {
  for (const auto find : {find_in_usual_places, find_in_registry, find_in_path}) {
    if (auto program = find()) {
      return *program;
    }
  }
  return "powershell";
}

std::string powershell_script_file(std::string_view script, std::string_view search_path) {
  return fmt::format("{}$env:PATH = {} + $env:PATH\r\n{}", kPrologue, quote_powershell(std::string(search_path) + ";"),
                     script);
}

Strings powershell_arguments(const Path& file) {
  return {"-NoLogo", "-NoProfile", "-NonInteractive", "-ExecutionPolicy", "Bypass", "-File", file.text()};
}

}  // namespace qob
