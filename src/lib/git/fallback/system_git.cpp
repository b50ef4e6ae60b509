#include "git/fallback/system_git.hpp"

#include "host/console.hpp"
#include "host/host.hpp"
#include "host/processes/work_stop.hpp"
#include "net/http.hpp"
#include "net/login.hpp"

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

Command git_command(Strings arguments, const Path& directory, const Variables& logins) {
  Variables environment = git_environment();
  environment.insert(environment.end(), logins.begin(), logins.end());
  return {.program = "git", .arguments = std::move(arguments), .environment = environment, .directory = directory};
}

/// Reads the login from the environment, so that no command line shows it. The empty helper before it clears the
/// user's own helpers for that server, which could ask in a window or store the password in a file.
std::string login_helper(std::size_t number) {
  return fmt::format(R"(!f() {{ test "$1" = get && printf 'username=%s\npassword=%s\n' "$QOB_GIT_USER_{0}" )"
                     R"("$QOB_GIT_PASSWORD_{0}"; }}; f)",
                     number);
}

}  // namespace

Variables git_login_variables(const Strings& addresses) {
  // Settings that the user gives git in this way stay, before these.
  const auto given = parse_number<std::size_t>(environment_variable("GIT_CONFIG_COUNT").value_or("0"));
  std::size_t count = given.value_or(0);
  Variables variables;
  Strings origins;
  for (const auto& address : addresses) {
    const auto origin = get_base_url(address);
    const auto login = login_for(address);
    if (!origin || !login || contains(origins, *origin)) {
      continue;
    }
    const std::string key = fmt::format("credential.{}.helper", *origin);
    const std::size_t number = origins.size();
    origins.push_back(*origin);
    variables.insert(variables.end(), {{fmt::format("GIT_CONFIG_KEY_{}", count), key},
                                       {fmt::format("GIT_CONFIG_VALUE_{}", count), ""},
                                       {fmt::format("GIT_CONFIG_KEY_{}", count + 1), key},
                                       {fmt::format("GIT_CONFIG_VALUE_{}", count + 1), login_helper(number)},
                                       {fmt::format("QOB_GIT_USER_{}", number), login->user},
                                       {fmt::format("QOB_GIT_PASSWORD_{}", number), login->password}});
    count += 2;
  }
  if (!origins.empty()) {
    variables.emplace_back("GIT_CONFIG_COUNT", std::to_string(count));
  }
  return variables;
}

Result<CommandOutput> run_git(Strings arguments, const Path& directory, const Variables& logins) {
  QOB_TRY(CommandOutput run, run_command_of_work(git_command(std::move(arguments), directory, logins)));
  run.errors = to_valid_utf8(run.errors);
  return run;
}

Result<std::int32_t> follow_git(Strings arguments, const Path& directory,
                                const std::function<void(std::string_view)>& on_line, const Variables& logins) {
  Command command = git_command(std::move(arguments), directory, logins);
  command.output = Stream::Inherit;
  QOB_TRY(const std::uint32_t status,
          follow_program_of_work(command, [&](ChildHandle& git) { read_lines(*git.errors, on_line, "\r\n"); }));
  return static_cast<std::int32_t>(status);
}

}  // namespace qob
