#include "git/fallback/system_git.hpp"

#include "host/console.hpp"
#include "host/host.hpp"
#include "net/http.hpp"

namespace qob {
namespace {

Variables git_environment() {
  Variables variables = {{"LC_ALL", "C"}};
  const auto set_unless_given = [&](const char* name, std::string value) {
    if (!environment_variable(name)) {
      variables.emplace_back(name, std::move(value));
    }
  };
  set_unless_given("GIT_HTTP_LOW_SPEED_LIMIT", "1");
  set_unless_given("GIT_HTTP_LOW_SPEED_TIME", std::to_string(HttpRequest().stall_limit.count()));
  if (const auto authorities = environment_variable("SSL_CERT_FILE"); authorities && !authorities->empty()) {
    set_unless_given("GIT_SSL_CAINFO", *authorities);
  }

  const bool attended = is_terminal(StandardStream::Input);
  // On Windows git gets no console window in which its question could be seen.
  if (!attended || on_windows()) {
    variables.emplace_back("GIT_TERMINAL_PROMPT", "0");
  }
  if (!attended) {
    variables.emplace_back("GCM_INTERACTIVE", "never");
  }
  return variables;
}

Command git_command(Strings arguments, const Path& directory) {
  return {
      .program = "git", .arguments = std::move(arguments), .environment = git_environment(), .directory = directory};
}

}  // namespace

Result<CommandOutput> run_git(Strings arguments, const Path& directory) {
  QOB_TRY(CommandOutput run, run_command(git_command(std::move(arguments), directory)));
  run.errors = to_valid_utf8(run.errors);
  return run;
}

Result<std::int32_t> follow_git(Strings arguments, const Path& directory,
                                const std::function<void(std::string_view)>& on_line) {
  Command command = git_command(std::move(arguments), directory);
  command.output = Stream::Inherit;
  QOB_TRY(auto git, ChildHandle::spawn(command));
  read_lines(*git.errors, on_line, "\r\n");
  QOB_TRY(const std::uint32_t status, git.wait());
  return static_cast<std::int32_t>(status);
}

}  // namespace qob
