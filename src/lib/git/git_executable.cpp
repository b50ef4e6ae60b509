#include "git/git_executable.hpp"

#include "base/log.hpp"
#include "host/command_executor.hpp"
#include "host/host.hpp"
#include "host/search_path.hpp"

namespace qob {
namespace {

bool is_working_git(const std::string& program) {
  const auto run = execute_command(program, {"--version"});
  return run && run->success() && contains(run->output, "git version");
}

Strings ask_where() {
  const auto run = execute_command("where", {"git"});
  if (!run) {
    log::debug("failed to execute where git: {}", run.error());
    return {};
  }
  if (run->success()) {
    return split_lines(to_valid_utf8(run->output));
  }
  if (const std::string complaint = to_valid_utf8(trim(run->errors)); !complaint.empty()) {
    log::debug("where git failed: {}", complaint);
  }
  return {};
}

Strings candidates_on_path() {
  if (on_windows()) {
    return ask_where();
  }
  Strings candidates;
  for (const Path& program : find_programs("git")) {
    candidates.push_back(program.text());
  }
  return candidates;
}

}  // namespace

Result<std::string> find_git_executable() {
  for (const std::string& line : candidates_on_path()) {
    std::string candidate(trim(line));
    if (!candidate.empty() && is_working_git(candidate)) {
      log::info("Found working git on PATH: {}", candidate);
      return candidate;
    }
  }
  for (const char* name : {"git.exe", "git", "git.cmd", "git.shim"}) {
    if (is_working_git(name)) {
      log::debug("Found working git via fallback: {}", name);
      return name;
    }
  }
  return fail("git not found: not installed, not in PATH,");
}

}  // namespace qob
