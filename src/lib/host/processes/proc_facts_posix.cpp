#include "host/processes/proc_facts_posix.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <sstream>
#include <string_view>

#include "host/calls_posix.hpp"
#include "host/files.hpp"

namespace qob::posix {
namespace {

Path proc_of(pid_t process) {
  return Path("/proc") / std::to_string(process);
}

/// Read with the fewest calls, since a sweep reads two of these for each process: what /proc holds is neither a pipe
/// nor a device, which `read_file` first makes sure of.
std::optional<std::string> read_proc_file(const Path& file) {
  const int opened = uninterrupted([&] { return ::open(c_path(file), O_RDONLY | O_CLOEXEC); });
  if (opened == -1) {
    return std::nullopt;
  }
  std::string text;
  char buffer[4096];
  ssize_t count = 0;
  while ((count = uninterrupted([&] { return ::read(opened, buffer, sizeof buffer); })) > 0) {
    text.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(opened);
  return count == 0 ? std::optional(std::move(text)) : std::nullopt;
}

/// The flag of /proc/ID/stat that marks a thread of the kernel, which has no program and never a mark.
constexpr unsigned long kKernelThread = 0x00200000;

bool is_number(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

/// The real and the effective user of the process, from its status: "Uid:" and then real, effective, saved and file
/// system user.
std::optional<std::pair<uid_t, uid_t>> users_of(pid_t process) {
  const auto status = read_proc_file(proc_of(process) / "status");
  if (!status) {
    return std::nullopt;
  }
  const auto line = status->find("\nUid:");
  if (line == std::string::npos) {
    return std::nullopt;
  }
  std::istringstream fields(status->substr(line + 5));
  uid_t real = 0;
  uid_t effective = 0;
  return fields >> real >> effective ? std::optional(std::pair(real, effective)) : std::nullopt;
}

}  // namespace

std::optional<ProcStat> read_proc_stat(pid_t process) {
  const auto text = read_proc_file(proc_of(process) / "stat");
  if (!text) {
    return std::nullopt;
  }
  // The name in parentheses may hold anything, so the fields are counted from its end.
  const auto name_start = text->find('(');
  const auto name_end = text->rfind(')');
  if (name_start == std::string::npos || name_end == std::string::npos || name_end < name_start) {
    return std::nullopt;
  }
  std::istringstream fields(text->substr(name_end + 1));
  char state = 0;
  ProcStat entry;
  entry.name = text->substr(name_start + 1, name_end - name_start - 1);
  fields >> state >> entry.parent;
  std::string skipped;
  for (int field = 5; field < 9 && fields >> skipped; ++field) {
  }
  unsigned long flags = 0;
  fields >> flags;
  for (int field = 10; field < 22 && fields >> skipped; ++field) {
  }
  fields >> entry.started;
  entry.ended = state == 'Z' || state == 'X';
  entry.stopped = state == 'T' || state == 't';
  entry.kernel_thread = (flags & kKernelThread) != 0;
  return fields ? std::optional(entry) : std::nullopt;
}

std::map<pid_t, ProcStat> process_table() {
  std::map<pid_t, ProcStat> table;
  for (const auto& entry : list_directory("/proc").value_or(std::vector<DirectoryEntry>())) {
    pid_t id = 0;
    if (is_number(entry.name) &&
        std::from_chars(entry.name.data(), entry.name.data() + entry.name.size(), id).ec == std::errc()) {
      if (const auto process = read_proc_stat(id)) {
        table.emplace(id, *process);
      }
    }
  }
  return table;
}

std::optional<std::uint64_t> start_of(pid_t process) {
  const auto entry = read_proc_stat(process);
  return entry && !entry->ended ? std::optional(entry->started) : std::nullopt;
}

std::optional<std::string> name_of(pid_t process) {
  auto entry = read_proc_stat(process);
  return entry && !entry->ended ? std::optional(std::move(entry->name)) : std::nullopt;
}

bool is_of_this_user(pid_t process) {
  return users_of(process) == std::pair(::getuid(), ::geteuid());
}

std::optional<std::uint64_t> pid_namespace_of(pid_t process) {
  struct stat facts {};
  if (::stat(c_path(proc_of(process) / "ns" / "pid"), &facts) == -1) {
    return std::nullopt;
  }
  return facts.st_ino;
}

std::optional<std::string> starting_environment_of(pid_t process) {
  return read_proc_file(proc_of(process) / "environ");
}

std::optional<std::string> variable_in(std::string_view environment, std::string_view name) {
  const std::string prefix = std::string(name) + "=";
  for (std::string_view rest = environment; !rest.empty();) {
    const auto variable = rest.substr(0, rest.find('\0'));
    if (variable.starts_with(prefix)) {
      return std::string(variable.substr(prefix.size()));
    }
    rest.remove_prefix(std::min(rest.size(), variable.size() + 1));
  }
  return std::nullopt;
}

std::vector<std::string> held_beyond_standard_streams(pid_t process) {
  std::vector<std::string> held;
  const Path descriptors = proc_of(process) / "fd";
  for (const auto& entry : list_directory(descriptors).value_or(std::vector<DirectoryEntry>())) {
    int number = 0;
    std::from_chars(entry.name.data(), entry.name.data() + entry.name.size(), number);
    if (number > 2) {
      if (auto target = read_link(descriptors / entry.name)) {
        held.push_back(std::move(*target));
      }
    }
  }
  return held;
}

bool holds_open(pid_t process, const std::string& what) {
  const Path descriptors = proc_of(process) / "fd";
  const auto entries = list_directory(descriptors).value_or(std::vector<DirectoryEntry>());
  return std::ranges::any_of(
      entries, [&](const DirectoryEntry& entry) { return read_link(descriptors / entry.name).value_or("") == what; });
}

}  // namespace qob::posix
