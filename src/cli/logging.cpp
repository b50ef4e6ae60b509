#include "cli/logging.hpp"

#include <algorithm>
#include <array>

#include "base/translate.hpp"
#include "cli/terminal/output.hpp"
#include "host/log_file.hpp"

namespace qob::cli {
namespace {

struct Verbosity {
  log::Level level;
  std::string_view name;
};

Verbosity verbosity(std::size_t count) {
  constexpr std::array<Verbosity, 3> kSteps = {
      {{log::Level::Info, "Info"}, {log::Level::Debug, "Debug"}, {log::Level::Trace, "Trace"}}};
  return kSteps[std::min(count, kSteps.size() - 1)];
}

}  // namespace

log::Level level_of_verbosity(std::uint8_t verbose) {
  return verbosity(verbose).level;
}

Result<void> setup_cli_logging(std::uint8_t verbose, const std::optional<Path>& log_file) {
  const auto file = log_file ? log_file : default_log_file("qob.log", "qob.log");
  // What stands in a plain file's place is left as it is, and the command runs all the same.
  std::optional<Error> unused;
  if (file) {
    if (auto logged = log_to_file(log::Level::Trace, *file); !logged) {
      if (logged.error().kind != ErrorKind::InvalidInput) {
        return fail(logged.error());
      }
      unused = std::move(logged.error());
    }
  }
  log::add_output(verbosity(verbose).level, print_errors);
  log::trace("CLI logging initialized. Console: {}, File: Trace", verbosity(verbose).name);
  if (unused) {
    log::warn(translate("log.no_file", {{"reason", unused->message}}));
  } else if (!file) {
    log::debug("No log file: it would be made in another user's home");
  }
  return {};
}

}  // namespace qob::cli
