#include "host/processes/run_mark_posix.hpp"

#include <unistd.h>

#include "base/sha256.hpp"
#include "base/text.hpp"
#include "host/files.hpp"
#include "host/processes/proc_facts_posix.hpp"

namespace qob::posix {
namespace {

/// Whether /proc is that of this process's own PID namespace: in a namespace made without a /proc of its own, it
/// shows the processes of another one, under their ids there.
bool proc_shows_this_namespace() {
  return read_link("/proc/self").value_or("") == std::to_string(::getpid());
}

}  // namespace

std::string RunMark::text() const {
  return fmt::format("{}:{}:{}", pid_namespace, id, started);
}

std::optional<RunMark> parse_run_mark(std::string_view text) {
  const auto parts = split(text, ":");
  if (parts.size() != 3 || text.find('+') != std::string_view::npos) {
    return std::nullopt;
  }
  const auto pid_namespace = parse_number<std::uint64_t>(std::string_view(parts[0]));
  const auto id = parse_number<pid_t>(std::string_view(parts[1]));
  const auto started = parse_number<std::uint64_t>(std::string_view(parts[2]));
  if (!pid_namespace || !id || !started) {
    return std::nullopt;
  }
  return RunMark{.pid_namespace = *pid_namespace, .id = *id, .started = *started};
}

const std::optional<RunMark>& this_run_mark() {
  static const std::optional<RunMark> mark = []() -> std::optional<RunMark> {
    const pid_t self = ::getpid();
    const auto pid_namespace = pid_namespace_of(self);
    const auto started = start_of(self);
    if (!proc_shows_this_namespace() || !pid_namespace || !started) {
      return std::nullopt;
    }
    return RunMark{.pid_namespace = *pid_namespace, .id = self, .started = *started};
  }();
  return mark;
}

std::string starting_name_of(const RunMark& run) {
  return "qob:" + sha256_hex(run.text()).substr(0, 11);
}

}  // namespace qob::posix
