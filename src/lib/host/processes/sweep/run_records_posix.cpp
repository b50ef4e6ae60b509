#include "host/processes/sweep/run_records_posix.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <set>

#include "base/log.hpp"
#include "base/scope_exit.hpp"
#include "base/text.hpp"
#include "host/calls_posix.hpp"
#include "host/files.hpp"
#include "host/folders.hpp"
#include "host/processes/proc_facts_posix.hpp"
#include "host/processes/run_mark_posix.hpp"

namespace qob::posix {
namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

/// Where each user has a group of their own, as the umask 002 of such systems expects, a folder that its group may
/// write in is as private as one that only its owner may. A group counts as this user's alone when no other account
/// is among its members or has it for its own group; each account is looked at, which costs little where they are
/// listed in a file, and is asked only for a folder that its group may write in. A group that cannot be looked up, or
/// a member that is no account of this user's, counts as another user.
bool holds_only_this_user(gid_t group) {
  static std::mutex accounts_listing;  // `getpwent` walks one listing for the whole process.
  std::vector<char> texts(16 * 1024);
  struct group entry {};
  struct group* found = nullptr;
  int looked_up = 0;
  while ((looked_up = ::getgrgid_r(group, &entry, texts.data(), texts.size(), &found)) == ERANGE &&
         texts.size() < 1024 * 1024) {
    texts.resize(texts.size() * 4);
  }
  if (looked_up != 0 || !found) {
    return false;
  }
  std::set<std::string> others;
  for (char** member = found->gr_mem; *member; ++member) {
    others.emplace(*member);
  }
  const std::scoped_lock lock(accounts_listing);
  ::setpwent();
  bool shared = false;
  while (const passwd* account = ::getpwent()) {
    if (account->pw_uid == ::geteuid()) {
      others.erase(account->pw_name);
    } else if (account->pw_gid == group) {
      shared = true;
    }
  }
  ::endpwent();
  return !shared && others.empty();
}

/// Anyone else who could write in one of these folders could take a record away, and leave a killed run's programs
/// running for good, or put one in for a run that never was.
Result<void> check_private(const File& folder, const Path& path) {
  struct stat facts {};
  QOB_CHECK(checked(::fstat(descriptor(folder), &facts)).map_error(context("Failed to look at {}", path)));
  if (facts.st_uid != ::geteuid()) {
    return fail("{} belongs to another user", path);
  }
  const bool group_may_write = (facts.st_mode & S_IWGRP) != 0 && !holds_only_this_user(facts.st_gid);
  if ((facts.st_mode & S_IWOTH) != 0 || group_may_write) {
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

/// Each missing folder is made for this user alone. One that another run made meanwhile is as good.
Result<void> make_folders(const Path& folder) {
  const auto make = [&] { return ::mkdir(c_path(folder), 0700) == 0 || errno == EEXIST; };
  if (make()) {
    return {};
  }
  if (errno != ENOENT || folder.parent() == folder) {
    return fail(context("Failed to create {}", folder)(last_os_error()));
  }
  QOB_CHECK(make_folders(folder.parent()));
  return make() ? Result<void>() : fail(context("Failed to create {}", folder)(last_os_error()));
}

/// The state home may be a link, as any folder above it may: what it names is checked.
Result<File> open_state_home(const Path& home, bool make) {
  int folder = uninterrupted([&] { return ::open(c_path(home), kFolderFlags); });
  if (folder == -1 && errno == ENOENT && make) {
    if (lies_in_another_users_home(home) || owner_of_another_users_folder(home)) {
      return fail("{} lies in a folder of another user", home);
    }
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
Result<std::vector<std::string>> names_in(const File& folder, const Path& path) {
  const int listed = uninterrupted([&] { return ::openat(descriptor(folder), ".", kFolderFlags); });
  DIR* listing = listed == -1 ? nullptr : ::fdopendir(listed);
  if (!listing) {
    const auto cause = last_os_error();
    if (listed != -1) {
      ::close(listed);
    }
    return fail(context("Failed to list {}", path)(cause));
  }
  const ScopeExit close_listing([&] { ::closedir(listing); });
  std::vector<std::string> names;
  for (;;) {
    errno = 0;  // The only way to tell the end of a listing from its failure.
    const dirent* entry = ::readdir(listing);
    if (!entry) {
      break;
    }
    if (std::string_view(entry->d_name) != "." && std::string_view(entry->d_name) != "..") {
      names.emplace_back(entry->d_name);
    }
  }
  if (errno != 0) {
    return fail(context("Failed to list {}", path)(last_os_error()));
  }
  return names;
}

/// When this machine started, in whole seconds since 1970.
std::optional<std::int64_t> start_of_this_boot() {
  const auto text = read_file("/proc/stat");
  for (const auto& line : split_lines(text.value_or(""))) {
    if (const auto field = split_once(line, " "); field && field->first == "btime") {
      return parse_number<std::int64_t>(trim(field->second));
    }
  }
  return std::nullopt;
}

/// Whether the folder, or a record in it, was written at or after `moment`. What cannot be looked at counts as written.
bool written_since(const File& folder, const std::vector<std::string>& records, std::int64_t moment) {
  struct stat facts {};
  if (::fstat(descriptor(folder), &facts) == -1 || facts.st_mtime >= moment) {
    return true;
  }
  return std::ranges::any_of(records, [&](const std::string& record) {
    const bool looked = ::fstatat(descriptor(folder), record.c_str(), &facts, AT_SYMLINK_NOFOLLOW) == 0;
    return looked ? facts.st_mtime >= moment : errno != ENOENT;
  });
}

/// The records of an earlier boot name runs that are gone with it. But a home that other machines mount holds the
/// records of their boots too, and their runs may live: a folder in which anything was written since this machine
/// started is left.
void remove_other_boots(const File& runs, const Path& runs_path, const std::string& boot) {
  const auto started = start_of_this_boot();
  if (!started) {
    return;  // Nothing can then tell the folder of an earlier boot from one that is in use.
  }
  const auto boots = names_in(runs, runs_path);
  if (!boots) {
    log::warn("The records of other starts of the system stay: {}", boots.error());
    return;
  }
  for (const auto& name : *boots) {
    const int opened = name == boot ? -1 : ::openat(descriptor(runs), name.c_str(), kFolderFlags | O_NOFOLLOW);
    if (opened == -1) {
      continue;
    }
    const File other(opened);
    const auto records = names_in(other, runs_path / name);
    if (!records) {
      log::warn("The records of another start of the system stay: {}", records.error());
    } else if (!written_since(other, *records, *started)) {
      for (const auto& record : *records) {
        ::unlinkat(opened, record.c_str(), 0);
      }
      ::unlinkat(descriptor(runs), name.c_str(), AT_REMOVEDIR);
    }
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
  /// Held from the record's making until the run's end, which lets go of it whatever becomes of the record.
  std::optional<RunRecords> folder;
  bool began = false;
  /// Once the run has begun to end it makes no record, even where it made none before.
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
      const auto id = parse_number<pid_t>(std::string_view(words[1]));
      const auto started = parse_number<std::uint64_t>(std::string_view(words[2]));
      if (id && *id > 0 && started) {
        record.children.push_back({.id = *id, .started = *started});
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
    remove_other_boots(runs, runs_path, boot);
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

Result<void> RunRecords::remove(const std::string& name) const {
  return checked(::unlinkat(descriptor(folder_), name.c_str(), 0))
      .map_error(context("Failed to remove {}", path_ / name));
}

Result<void> RunRecords::append(const std::string& name, std::string_view line) const {
  const int opened = uninterrupted([&] {
    return ::openat(descriptor(folder_), name.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  });
  QOB_CHECK(checked(opened).map_error(context("Failed to open {}", path_ / name)));
  File record(opened);
  QOB_CHECK(record.write(line).map_error(context("Failed to write to {}", path_ / name)));
  return record.close().map_error(context("Failed to write to {}", path_ / name));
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

Result<std::vector<std::string>> RunRecords::names() const {
  return names_in(folder_, path_);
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
  if (!folder) {
    warn_once(folder.error());
    return;
  }
  if (const auto added = folder->add(mark->text()); !added && added.error().kind != ErrorKind::AlreadyExists) {
    warn_once(added.error());
    return;
  }
  record.folder = std::move(*folder);
}

void record_child_of_this_run(pid_t child) {
  auto& record = this_runs_record();
  const std::scoped_lock lock(record.mutex);
  const auto& mark = this_run_mark();
  const auto started = record.folder ? start_of(child) : std::nullopt;
  if (mark && started) {
    record.folder->append(mark->text(), fmt::format("child {} {}\n", child, *started));
  }
}

bool this_run_is_recorded() {
  auto& record = this_runs_record();
  const std::scoped_lock lock(record.mutex);
  return record.folder.has_value();
}

void record_that_this_run_ends() {
  auto& record = this_runs_record();
  const std::scoped_lock lock(record.mutex);
  record.ended = true;
  if (const auto& mark = this_run_mark(); mark && record.folder) {
    if (const auto removed = record.folder->remove(mark->text());
        !removed && removed.error().kind != ErrorKind::NotFound) {
      // Left as it is, it would make a later run take this one for killed, and end what it meant to outlive it.
      if (const auto noted = record.folder->append(mark->text(), "ended\n"); noted) {
        log::warn("This run's record stays, marked as ended: {}", removed.error());
      } else {
        log::warn("This run's record stays, and a later run may end what it left running: {}; {}", removed.error(),
                  noted.error());
      }
    }
  }
  record.folder.reset();
}

std::optional<RunRecords> records_of_this_user() {
  auto folder = records_folder(false);
  if (!folder && folder.error().kind != ErrorKind::NotFound) {
    warn_once(folder.error());
  }
  return folder ? std::optional(std::move(*folder)) : std::nullopt;
}

}  // namespace qob::posix
