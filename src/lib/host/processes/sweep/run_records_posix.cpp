#include "host/processes/sweep/run_records_posix.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

#include "base/log.hpp"
#include "base/scope_exit.hpp"
#include "base/text.hpp"
#include "host/calls_posix.hpp"
#include "host/files.hpp"
#include "host/folders.hpp"
#include "host/processes/run_mark_posix.hpp"

namespace qob::posix {
namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

/// Anyone else who could write in one of these folders could take a record away, and leave a killed run's programs
/// running for good, or put one in for a run that never was.
Result<void> check_private(const File& folder, const Path& path) {
  struct stat facts {};
  QOB_CHECK(checked(::fstat(descriptor(folder), &facts)).map_error(context("Failed to look at {}", path)));
  if (facts.st_uid != ::geteuid()) {
    return fail("{} belongs to another user", path);
  }
  if ((facts.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    return fail("others may write in {}", path);
  }
  return {};
}

Result<File> opened(int descriptor, const Path& path) {
  if (descriptor != -1) {
    return File(descriptor);
  }
  auto error = last_os_error();
  // Asked for a folder and not to follow a link, the system fails alike for a link and for any other file. The path
  // is looked at again only to say which.
  if (error.os_code == ELOOP || error.os_code == ENOTDIR) {
    return fail(error.reworded(fmt::format("{} is {}", path, is_link(path) ? "a link" : "not a folder")));
  }
  return fail(error.reworded(fmt::format("Failed to open {}: {}", path, error.message)));
}

/// Each missing folder is made for this user alone.
Result<void> make_folders(const Path& folder) {
  if (::mkdir(c_path(folder), 0700) == 0 || errno == EEXIST) {
    return {};
  }
  if (errno != ENOENT || folder.parent() == folder) {
    return fail(context("Failed to create {}", folder)(last_os_error()));
  }
  QOB_CHECK(make_folders(folder.parent()));
  return checked(::mkdir(c_path(folder), 0700)).map_error(context("Failed to create {}", folder));
}

/// The state home may be a link, as any folder above it may: what it names is checked.
Result<File> open_state_home(const Path& home, bool make) {
  int folder = uninterrupted([&] { return ::open(c_path(home), kFolderFlags); });
  if (folder == -1 && errno == ENOENT && make) {
    QOB_CHECK(make_folders(home));
    folder = uninterrupted([&] { return ::open(c_path(home), kFolderFlags); });
  }
  QOB_TRY(auto opened_home, opened(folder, home));
  QOB_CHECK(check_private(opened_home, home));
  return opened_home;
}

/// Reached from the folder above by its descriptor, so that nothing can swap a folder on the way for a link.
Result<File> open_below(const File& parent, const Path& path, bool make) {
  const auto name = path.name();
  const auto open_it = [&] {
    return uninterrupted([&] { return ::openat(descriptor(parent), name.c_str(), kFolderFlags | O_NOFOLLOW); });
  };
  int folder = open_it();
  if (folder == -1 && errno == ENOENT && make) {
    if (::mkdirat(descriptor(parent), name.c_str(), 0700) == -1 && errno != EEXIST) {
      return fail(context("Failed to create {}", path)(last_os_error()));
    }
    folder = open_it();
  }
  QOB_TRY(auto below, opened(folder, path));
  QOB_CHECK(check_private(below, path));
  return below;
}

Result<std::string> boot_id() {
  QOB_TRY(const auto text, read_file("/proc/sys/kernel/random/boot_id"));
  const auto id = std::string(trim(text));
  if (id.empty() || id.find_first_not_of("0123456789abcdef-") != std::string::npos) {
    return fail("The system gives no usable id of its start");
  }
  return id;
}

/// The names in the folder, read from a description of its own, since a listing moves the position of the one that
/// it reads.
std::vector<std::string> names_in(const File& folder) {
  std::vector<std::string> names;
  const int listed = uninterrupted([&] { return ::openat(descriptor(folder), ".", kFolderFlags); });
  DIR* listing = listed == -1 ? nullptr : ::fdopendir(listed);
  if (!listing) {
    if (listed != -1) {
      ::close(listed);
    }
    return names;
  }
  const ScopeExit close_listing([&] { ::closedir(listing); });
  while (const dirent* entry = ::readdir(listing)) {
    if (std::string_view(entry->d_name) != "." && std::string_view(entry->d_name) != "..") {
      names.emplace_back(entry->d_name);
    }
  }
  return names;
}

/// The records of an earlier boot name runs that are gone with it.
void remove_other_boots(const File& runs, const std::string& boot) {
  for (const auto& name : names_in(runs)) {
    const int folder = ::openat(descriptor(runs), name.c_str(), kFolderFlags | O_NOFOLLOW);
    if (name == boot || folder == -1) {
      if (folder != -1) {
        ::close(folder);
      }
      continue;
    }
    const File earlier(folder);
    for (const auto& record : names_in(earlier)) {
      ::unlinkat(folder, record.c_str(), 0);
    }
    ::unlinkat(descriptor(runs), name.c_str(), AT_REMOVEDIR);
  }
}

/// The log says once why runs go unrecorded: without records, nothing that a killed run leaves is ended.
void warn_once(const Error& cause) {
  static std::atomic<bool> warned = false;
  if (!warned.exchange(true)) {
    log::warn("Runs are not recorded, so what a killed run leaves running is not ended later: {}", cause);
  }
}

Result<RunRecords> records_folder(bool make) {
  const auto home = state_directory();
  if (!home) {
    return fail(Error{"There is no home folder", ErrorKind::NotFound});
  }
  return RunRecords::open(*home, make);
}

struct ThisRunsRecord {
  std::mutex mutex;
  std::optional<RunRecords> folder;
  bool began = false;
  bool ended = false;
};

ThisRunsRecord& this_runs_record() {
  // Never destroyed: the run may end as `main` returns.
  static auto& record = *new ThisRunsRecord;
  return record;
}

}  // namespace

RunRecord parse_run_record(std::string_view text) {
  RunRecord record;
  for (const auto& line : split_lines(text)) {
    const auto words = split(line, " ");
    if (words.size() == 1 && words[0] == "ended") {
      record.ended = true;
    } else if (words.size() == 3 && words[0] == "child") {
      const auto id = qob::parse_number<pid_t>(words[1]);
      const auto started = qob::parse_number<std::uint64_t>(words[2]);
      if (id && *id > 0 && started) {
        record.children.push_back({*id, *started});
      }
    }
  }
  return record;
}

Result<RunRecords> RunRecords::open(const Path& state_home, bool make) {
  QOB_TRY(const auto boot, boot_id());
  const Path runs_path = state_home / "qob" / "runs";
  QOB_TRY(const auto home, open_state_home(state_home, make));
  QOB_TRY(const auto qob, open_below(home, state_home / "qob", make));
  QOB_TRY(auto runs, open_below(qob, runs_path, make));
  QOB_TRY(auto folder, open_below(runs, runs_path / boot, make));
  if (make) {
    remove_other_boots(runs, boot);
  }
  return RunRecords(runs_path / boot, std::move(folder));
}

Result<void> RunRecords::add(const std::string& name) const {
  const int record = uninterrupted([&] {
    return ::openat(descriptor(folder_), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  });
  QOB_CHECK(checked(record).map_error(context("Failed to create {}", path_ / name)));
  ::close(record);
  return {};
}

void RunRecords::remove(const std::string& name) const {
  ::unlinkat(descriptor(folder_), name.c_str(), 0);
}

bool RunRecords::holds(const std::string& name) const {
  struct stat facts {};
  return ::fstatat(descriptor(folder_), name.c_str(), &facts, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(facts.st_mode);
}

std::optional<RunRecord> RunRecords::read(const std::string& name) const {
  const int opened = uninterrupted(
      [&] { return ::openat(descriptor(folder_), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC); });
  if (opened == -1) {
    return std::nullopt;
  }
  File record(opened);
  auto text = record.read_to_end();
  return text ? std::optional(parse_run_record(*text)) : std::nullopt;
}

std::vector<std::string> RunRecords::names() const {
  return names_in(folder_);
}

void record_that_this_run_begins() {
  auto& record = this_runs_record();
  const std::scoped_lock lock(record.mutex);
  const auto& mark = this_run_mark();
  if (record.began || record.ended || !mark) {
    return;
  }
  record.began = true;
  auto folder = records_folder(true);
  auto added = folder ? folder->add(mark->text()) : fail(folder.error());
  if (!added && added.error().kind != ErrorKind::AlreadyExists) {
    warn_once(added.error());
    return;
  }
  record.folder = std::move(*folder);
}

void record_that_this_run_ends() {
  auto& record = this_runs_record();
  const std::scoped_lock lock(record.mutex);
  record.ended = true;
  if (const auto& mark = this_run_mark(); mark && record.folder) {
    record.folder->remove(mark->text());
    record.folder.reset();
  }
}

std::optional<RunRecords> records_of_this_user() {
  auto folder = records_folder(false);
  if (!folder && folder.error().kind != ErrorKind::NotFound) {
    warn_once(folder.error());
  }
  return folder ? std::optional(std::move(*folder)) : std::nullopt;
}

}  // namespace qob::posix
