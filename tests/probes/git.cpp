// git_probe fetch DESTINATION VERSION [stub=OWNER/NAME] [mirror=URL] [submodules=no]
// git_probe hash DIRECTORY
// git_probe find
// The log and the progress go to standard output in the order in which they happen, an error to standard error.
#include <map>

#include "base/log.hpp"
#include "git/clone_framework.hpp"
#include "git/commit_hash.hpp"
#include "git/git_executable.hpp"
#include "host/console.hpp"
#include "host/processes/process.hpp"

namespace qob {
namespace {

// Serves as the log's output and for the progress, so both reach one stream in the order of the
// calls.
void print(std::string_view text) {
  write_console(StandardStream::Output, text);
}

// A finishing message prints `end` after the colon in place of its percentage, so 40 shows as 40
// only while work goes on.
void print_progress(const ProgressMessage& message) {
  using Kind = ProgressMessage::Kind;
  const bool finishes = message.kind == Kind::Finish || message.kind == Kind::SubmoduleFinish;
  print(fmt::format("progress {}:{}\n", message.submodule, finishes ? "end" : std::to_string(message.percent)));
}

Result<std::string> fetch(const Strings& arguments) {
  std::map<std::string_view, std::optional<std::string>> options;
  // Goes over the positional words too; those without = are passed over. When an option is
  // repeated, the last one wins.
  for (const std::string& argument : arguments) {
    if (const auto option = split_once(argument, "=")) {
      options[option->first] = option->second;
    }
  }
  // Looking up an option that was not given yields an empty optional. So the stub and the mirror
  // stay unset, and submodules stay on, since an empty optional differs from "no". Only the exact
  // text `submodules=no` turns them off.
  const auto fetched = clone_framework_repository({.destination = arguments.at(1),
                                                   .repo_stub = options["stub"],
                                                   .version = arguments.at(2),
                                                   .mirror = options["mirror"],
                                                   .recurse_submodules = options["submodules"] != "no"},
                                                  print_progress);
  if (!fetched) {
    // Only text leaves the probe, so the flag about the destination is carried as a prefix of the
    // message.
    return fail("{}{}", fetched.error().destination_held_data ? "[held data] " : "", fetched.error().message);
  }
  return fetched->text();
}

Result<std::string> run(const Strings& arguments) {
  if (arguments.at(0) == "fetch") {
    return fetch(arguments);
  }
  // Any word other than `fetch` and `hash` ends in the search for git.
  return arguments.at(0) == "hash" ? get_commit_hash(arguments.at(1)) : find_git_executable();
}

}  // namespace
}  // namespace qob

int main(int argc, char** argv) {
  using namespace qob;
  log::add_output(log::Level::Trace, print);
  const auto answer = run(program_arguments(argc, argv));
  if (!answer) {
    write_console(StandardStream::Errors, answer.error().message + "\n");
    return 1;
  }
  // Without a return statement, main ends with 0 here.
  print(*answer + "\n");
}
