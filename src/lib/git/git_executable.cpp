#include "git/git_executable.hpp"

#include "base/log.hpp"
#include "host/processes/command_executor.hpp"
#include "host/search_path.hpp"

namespace qob {
namespace {

bool is_working_git(const std::string& program) {
  const auto run = execute_command(program, {"--version"});
  return run && run->success() && contains(run->output, "git version");
}

}  // namespace

Result<std::string> find_git_executable() {
  // Not through `where`, which would offer a git.exe that somebody has left in the working directory.
  for (const Path& candidate : find_programs("git")) {
    if (is_working_git(candidate.text())) {
      log::info("Found working git on PATH: {}", candidate);
      return candidate.text();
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
