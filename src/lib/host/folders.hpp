#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "host/path.hpp"

namespace qob {

/// The user's folders: the known folders on Windows, elsewhere from HOME and the XDG variables at the time of the call.
std::optional<Path> home_directory();
std::optional<Path> local_data_directory();
std::optional<Path> config_directory();
/// Where a program keeps what it needs to know across its runs but that is worth no backup.
std::optional<Path> state_directory();
/// Absent unless it exists.
std::optional<Path> desktop_directory();

/// A folder that qob, or the window's libraries as they start, write in of their own accord, with the variable that
/// names it.
struct OwnFolder {
  std::string_view variable;
  Path folder;
};
/// The XDG base folders of state, data, settings and caches; none on Windows, where the known folders are the user's.
std::vector<OwnFolder> base_folders();

/// Whether `folder` lies in a home folder that another user owns, as under sudo with the user's HOME: a folder that
/// this process made there would be its user's, and keep the owner out of their own. Never on Windows.
bool lies_in_another_users_home(const Path& folder);

/// A home folder that belongs to another user than this process's, with both accounts by name, or by number where the
/// system lists no name for one.
struct HomeOfAnotherUser {
  Path home;
  std::string owner;
  std::string user;
};
/// Present where the home folder is another user's, as under sudo with the user's HOME, but for the administrator's,
/// who can change whatever lies there. Never on Windows.
std::optional<HomeOfAnotherUser> home_of_another_user();

/// The user whose folder a new file at `place` would be made in, where that is another than this process's, by name or
/// number: the owner of the other user's home that it lies in, or of the nearest folder above it that exists. The
/// administrator's folders are nobody else's to keep. Only for root, and never on Windows.
std::optional<std::string> owner_of_another_users_folder(const Path& place);

/// The folder of the log files, created on demand; absent when that fails, or when it would be made in another user's
/// home.
std::optional<Path> get_log_directory();

Path system_temporary_directory();
Result<Path> working_directory();
Result<Path> current_executable();

}  // namespace qob
