#include <unistd.h>

#include <charconv>
#include <optional>
#include <string_view>

#include "host/files.hpp"
#include "host/processes/dead_runs.hpp"
#include "host/processes/process_tree_posix.hpp"
#include "host/processes/run_mark_posix.hpp"

namespace qob {
namespace {

using namespace posix;

struct Run {
  pid_t id = 0;
  std::uint64_t started = 0;
};

std::string mark_of(pid_t id, std::uint64_t started) {
  return std::to_string(id) + ":" + std::to_string(started);
}

std::optional<Run> parse_mark(std::string_view text) {
  Run run;
  const auto colon = text.find(':');
  const auto* end = text.data() + text.size();
  if (colon == std::string_view::npos ||
      std::from_chars(text.data(), text.data() + colon, run.id).ptr != text.data() + colon ||
      std::from_chars(text.data() + colon + 1, end, run.started).ptr != end) {
    return std::nullopt;
  }
  return run;
}

/// The run whose work the process is, as its environment says. Only this user's environments can be read.
std::optional<Run> run_of(pid_t process) {
  const auto environment = read_file(Path("/proc") / std::to_string(process) / "environ");
  if (!environment) {
    return std::nullopt;
  }
  const std::string prefix = std::string(kRunMark) + "=";
  for (std::string_view rest = *environment; !rest.empty();) {
    const auto variable = rest.substr(0, rest.find('\0'));
    if (variable.starts_with(prefix)) {
      return parse_mark(variable.substr(prefix.size()));
    }
    rest.remove_prefix(std::min(rest.size(), variable.size() + 1));
  }
  return std::nullopt;
}

bool has_died(const Run& run) {
  return start_of(run.id) != run.started;
}

/// This process and its keeper carry the mark of whatever run started this one, if any.
bool is_this_run(pid_t process) {
  return process == ::getpid() || parent_of(process) == ::getpid();
}

bool runs_this_program(pid_t process) {
  static const auto self = read_link("/proc/self/exe");
  const auto program = read_link(Path("/proc") / std::to_string(process) / "exe");
  return self && program && *program == *self;
}

/// A child of a run's own work that the run's death stopped before its program started, when it carried no mark yet:
/// its parent is no longer a run of this program.
bool is_stranded_start(pid_t process) {
  const auto parent = parent_of(process);
  return name_of(process) == kStartingName && parent && !runs_this_program(*parent);
}

/// Adds the processes that belong to a run that has died; returns whether there were new ones.
bool add_left_by_dead_runs(ProcessesToEnd& left) {
  bool found = false;
  for (const auto& [id, started] : living_processes()) {
    if (left.contains(id)) {
      continue;
    }
    const auto run = run_of(id);
    if (((run && has_died(*run)) || is_stranded_start(id)) && !is_this_run(id) && start_of(id) == started) {
      left.emplace(id, started);
      found = true;
    }
  }
  return found;
}

}  // namespace

const std::string& posix::this_run_mark() {
  static const std::string mark = mark_of(::getpid(), start_of(::getpid()).value_or(0));
  return mark;
}

void end_what_dead_runs_left() {
  ProcessesToEnd left;
  // Stopped first, so that none can start another unseen, and found again until no new one appears.
  while (add_left_by_dead_runs(left)) {
    stop_process_trees(left);
  }
  kill_processes(left);
}

}  // namespace qob
