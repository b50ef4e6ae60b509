/*
 * Picks facts about processes out of /proc, with `read_proc_file` bringing in the text and the
 * parsers working on text alone. Each answer is a snapshot: a process may end and its id go to
 * another between two reads, so an id needs its start time to keep meaning the same process. What
 * cannot be read or parsed comes back absent, except that `process_ids` then gives an empty list
 * and `is_process_id` says true.
 */
#include "host/processes/proc_facts_posix.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <sstream>

#include "base/text.hpp"
#include "host/calls_posix.hpp"
#include "host/files.hpp"

namespace qob::posix {
namespace {

Path proc_of(pid_t process) {
  return Path("/proc") / std::to_string(process);
}

/// The flag of /proc/ID/stat that marks a thread of the kernel, which has no program and never a mark.
constexpr unsigned long kKernelThread = 0x00200000;

// Digits only, since `from_chars` alone would take a minus sign and would stop without an error at
// the first other character: "12ab" would pass as 12.
bool is_number(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

std::optional<ProcStat> parse_proc_stat(std::string_view text) {
  // The name in parentheses may hold anything, so the fields are counted from its end.
  const auto name_start = text.find('(');
  // The last parenthesis, as the name may hold some itself: in "7 (a) b) S 1" the name is "a) b".
  const auto name_end = text.rfind(')');
  if (name_start == std::string::npos || name_end == std::string::npos || name_end < name_start) {
    return std::nullopt;
  }
  std::istringstream fields(std::string(text.substr(name_end + 1)));
  char state = 0;
  ProcStat entry;
  entry.name = text.substr(name_start + 1, name_end - name_start - 1);
  fields >> state >> entry.parent;
  std::string skipped;
  // Fields count from 1 over the whole line, so state and parent were 3 and 4. This skips 5 to 8,
  // and the flags are field 9.
  for (int field = 5; field < 9 && fields >> skipped; ++field) {
  }
  unsigned long flags = 0;
  fields >> flags;
  // Skips 10 to 19: the threads are field 20 and, past 21, the start is field 22.
  for (int field = 10; field < 20 && fields >> skipped; ++field) {
  }
  fields >> entry.threads >> skipped >> entry.started;
  entry.ended = state == 'Z' || state == 'X';
  entry.stopped = state == 'T' || state == 't';
  entry.uninterruptible = state == 'D';
  entry.kernel_thread = (flags & kKernelThread) != 0;
  // A line that breaks off early leaves the stream failed, so a half-filled entry is not returned.
  return fields ? std::optional(entry) : std::nullopt;
}

std::optional<std::pair<uid_t, uid_t>> parse_users(std::string_view status) {
  // "Uid:" and then real, effective, saved and file system user.
  const auto line = status.find("\nUid:");
  if (line == std::string::npos) {
    return std::nullopt;
  }
  // The 5 is the length of the newline and "Uid:". Without a newline at the end of the line the
  // count becomes huge, and `substr` cuts it to what is there.
  std::istringstream fields(std::string(status.substr(line + 5, status.find('\n', line + 1) - line - 5)));
  uid_t real = 0;
  uid_t effective = 0;
  return fields >> real >> effective ? std::optional(std::pair(real, effective)) : std::nullopt;
}

std::optional<std::string> read_proc_file(int directory, const char* name) {
  // Neither a pipe nor a device, which `read_file` would first make sure of: a sweep reads three for each process.
  const int opened = uninterrupted([&] { return ::openat(directory, name, O_RDONLY | O_CLOEXEC); });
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
  // A read that fails midway drops what came before it, so that no caller parses half a file.
  return count == 0 ? std::optional(std::move(text)) : std::nullopt;
}

std::optional<ProcStat> read_proc_stat(pid_t process) {
  const auto text = read_proc_file(AT_FDCWD, c_path(proc_of(process) / "stat"));
  return text ? parse_proc_stat(*text) : std::nullopt;
}

std::vector<pid_t> process_ids() {
  return listed_process_ids().value_or(std::vector<pid_t>());
}

std::optional<std::vector<pid_t>> listed_process_ids() {
  const auto entries = list_directory("/proc");
  if (!entries) {
    return std::nullopt;
  }
  std::vector<pid_t> ids;
  for (const auto& entry : *entries) {
    pid_t id = 0;
    if (is_number(entry.name) &&
        std::from_chars(entry.name.data(), entry.name.data() + entry.name.size(), id).ec == std::errc()) {
      ids.push_back(id);
    }
  }
  return ids;
}

namespace {

std::optional<pid_t> id_in(std::string_view text) {
  pid_t id = 0;
  return is_number(text) && std::from_chars(text.data(), text.data() + text.size(), id).ec == std::errc()
             ? std::optional(id)
             : std::nullopt;
}

}  // namespace

std::optional<pid_t> last_id_given_out() {
  // Its last field, after the counts of the processes that run and of all of them: "0.01 0.02 0.00 1/123 4567".
  const auto text = read_proc_file(AT_FDCWD, "/proc/loadavg");
  const auto words = text ? split_words(*text) : Strings();
  return words.size() == 5 ? id_in(words.back()) : std::nullopt;
}

std::optional<pid_t> highest_id() {
  // The first id that is never given out.
  const auto text = read_proc_file(AT_FDCWD, "/proc/sys/kernel/pid_max");
  const auto words = text ? split_words(*text) : Strings();
  const auto beyond = words.size() == 1 ? id_in(words.front()) : std::nullopt;
  // With a limit of 32768 the highest id is 32767. A limit of 1 or less leaves no id to name.
  return beyond && *beyond > 1 ? std::optional(*beyond - 1) : std::nullopt;
}

bool is_process_id(pid_t id) {
  const auto status = read_proc_file(AT_FDCWD, c_path(proc_of(id) / "status"));
  const auto line = status ? status->find("\nTgid:") : std::string::npos;
  if (line == std::string::npos) {
    return true;
  }
  const auto words = split_words(std::string_view(*status).substr(line + 6, status->find('\n', line + 1) - line - 6));
  // Thread 4568 of process 4567 has 4567 here, so its id is no process's.
  return words.empty() || id_in(words.front()) == id;
}

std::optional<std::uint64_t> start_of(pid_t process) {
  const auto entry = read_proc_stat(process);
  // A process that has ended but was not yet waited for counts as gone.
  return entry && !entry->ended ? std::optional(entry->started) : std::nullopt;
}

std::optional<std::uint64_t> pid_namespace_of(pid_t process) {
  struct stat facts {};
  if (::stat(c_path(proc_of(process) / "ns" / "pid"), &facts) == -1) {
    return std::nullopt;
  }
  return facts.st_ino;
}

std::optional<std::string> variable_in(std::string_view environment, std::string_view name) {
  const std::string prefix = std::string(name) + "=";
  for (std::string_view rest = environment; !rest.empty();) {
    const auto variable = rest.substr(0, rest.find('\0'));
    if (variable.starts_with(prefix)) {
      return std::string(variable.substr(prefix.size()));
    }
    // One more for the NUL, which the last variable may lack. The step is never zero, so the loop
    // ends even with empty entries.
    rest.remove_prefix(std::min(rest.size(), variable.size() + 1));
  }
  return std::nullopt;
}

}  // namespace qob::posix
