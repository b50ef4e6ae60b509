#include "host/processes/ended_runs_posix.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include "host/calls_posix.hpp"
#include "host/files.hpp"
#include "host/processes/run_mark_posix.hpp"

namespace qob::posix {
namespace {

/// Shared by every run of this user, whatever its home or its temporary folder, and gone with the system's start, as
/// are the runs that it names. Unlike /tmp, nothing ages its files away while their runs' programs still run.
Path folder_of_this_user() {
  return Path("/dev/shm") / fmt::format("qob-ended-runs-{}", ::geteuid());
}

/// Anyone could make the folder first, and then take any record of this user's away, or put one in.
bool is_this_users_alone(const Path& folder) {
  struct stat facts {};
  return ::lstat(c_path(folder), &facts) == 0 && S_ISDIR(facts.st_mode) && facts.st_uid == ::geteuid() &&
         (facts.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

}  // namespace

void record_that_this_run_ends() {
  const auto& mark = this_run_mark();
  if (!mark || !this_run_marked_a_child()) {
    return;
  }
  const Path folder = folder_of_this_user();
  (void)create_directory(folder, 0700);
  if (is_this_users_alone(folder)) {
    (void)write_file(folder / mark->text(), "");
  }
}

std::optional<Path> ended_runs_folder() {
  Path folder = folder_of_this_user();
  return is_this_users_alone(folder) ? std::optional(std::move(folder)) : std::nullopt;
}

bool has_ended_run(const Path& folder, const std::string& mark) {
  return is_file(folder / mark);
}

}  // namespace qob::posix
