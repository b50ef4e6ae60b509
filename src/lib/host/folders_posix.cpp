#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>

#include "host/calls_posix.hpp"
#include "host/environment.hpp"
#include "host/files.hpp"
#include "host/folders.hpp"
#include "host/os_error.hpp"

namespace qob {
namespace {

std::optional<Path> folder_named_by(std::string_view variable) {
  const Path folder = environment_variable(variable).value_or("");
  return folder.empty() ? std::nullopt : std::optional(folder);
}

std::optional<Path> home_of_account() {
  std::array<char, 16 * 1024> texts{};
  passwd account{};
  passwd* found = nullptr;
  ::getpwuid_r(::getuid(), &account, texts.data(), texts.size(), &found);
  return found && *found->pw_dir ? std::optional<Path>(found->pw_dir) : std::nullopt;
}

std::string account_name(uid_t account) {
  std::array<char, 16 * 1024> texts{};
  passwd entry{};
  passwd* found = nullptr;
  ::getpwuid_r(account, &entry, texts.data(), texts.size(), &found);
  return found && *found->pw_name ? std::string(found->pw_name) : std::to_string(account);
}

/// The XDG rules have a relative value ignored.
std::optional<Path> xdg_directory(std::string_view variable, const Path& below_home) {
  if (auto folder = folder_named_by(variable); folder && folder->is_absolute()) {
    return folder;
  }
  const auto home = home_directory();
  return home ? std::optional(*home / below_home) : std::nullopt;
}

/// Desktops in other languages name the folder in a line such as `XDG_DESKTOP_DIR="$HOME/Bureau"`.
Path configured_desktop(const Path& home) {
  const auto listing = read_file(config_directory().value_or(home) / "user-dirs.dirs");
  for (const auto& line : split_lines(listing.value_or(""))) {
    if (const auto setting = split_once(trim(line), "="); setting && setting->first == "XDG_DESKTOP_DIR") {
      return replace_all(trim(setting->second, "\""), "$HOME", home.text());
    }
  }
  return home / "Desktop";
}

}  // namespace

std::optional<Path> home_directory() {
  const auto home = folder_named_by("HOME");
  return home ? home : home_of_account();
}

std::optional<HomeOfAnotherUser> home_of_another_user() {
  const auto home = home_directory();
  struct stat facts {};
  if (!home || ::stat(c_path(*home), &facts) != 0 || facts.st_uid == ::geteuid() || facts.st_uid == 0) {
    return std::nullopt;
  }
  return HomeOfAnotherUser{.home = *home, .owner = account_name(facts.st_uid), .user = account_name(::geteuid())};
}

bool lies_in_another_users_home(const Path& folder) {
  const auto home = home_directory();
  struct stat facts {};
  return home && folder.starts_with(*home) && ::stat(c_path(*home), &facts) == 0 && facts.st_uid != ::geteuid();
}

std::optional<std::string> owner_of_another_users_folder(const Path& place) {
  // What any other user makes in a folder of another's, that owner may take away; only root's file would stay there.
  if (::geteuid() != 0) {
    return std::nullopt;
  }
  if (const auto other = home_of_another_user(); other && place.starts_with(other->home)) {
    return other->owner;
  }
  Path folder = place.parent();
  struct stat facts {};
  while (!folder.empty() && ::stat(c_path(folder), &facts) != 0) {
    folder = folder.parent();
  }
  if (folder.empty() && ::stat(place.is_absolute() ? "/" : ".", &facts) != 0) {
    return std::nullopt;
  }
  if (facts.st_uid == ::geteuid() || facts.st_uid == 0) {
    return std::nullopt;
  }
  return account_name(facts.st_uid);
}

std::optional<Path> local_data_directory() {
  return xdg_directory("XDG_DATA_HOME", ".local/share");
}

std::optional<Path> config_directory() {
  return xdg_directory("XDG_CONFIG_HOME", ".config");
}

std::optional<Path> state_directory() {
  return xdg_directory("XDG_STATE_HOME", ".local/state");
}

std::vector<OwnFolder> base_folders() {
  constexpr std::pair<std::string_view, std::string_view> kFolders[] = {{"XDG_STATE_HOME", ".local/state"},
                                                                        {"XDG_DATA_HOME", ".local/share"},
                                                                        {"XDG_CONFIG_HOME", ".config"},
                                                                        {"XDG_CACHE_HOME", ".cache"}};
  std::vector<OwnFolder> folders;
  for (const auto& [variable, below_home] : kFolders) {
    if (auto folder = xdg_directory(variable, Path(below_home))) {
      folders.push_back({.variable = variable, .folder = std::move(*folder)});
    }
  }
  return folders;
}

std::optional<Path> desktop_directory() {
  const auto home = home_directory();
  if (!home) {
    return std::nullopt;
  }
  // Naming the home folder itself is how a user turns the desktop folder off.
  const Path desktop = configured_desktop(*home);
  return desktop != *home && is_directory(desktop) ? std::optional(desktop) : std::nullopt;
}

Path system_temporary_directory() {
  return folder_named_by("TMPDIR").value_or("/tmp");
}

Result<Path> working_directory() {
  std::array<char, PATH_MAX> directory{};
  if (!::getcwd(directory.data(), directory.size())) {
    return fail(last_os_error());
  }
  return Path(directory.data());
}

Result<Path> current_executable() {
  return read_link("/proc/self/exe");
}

}  // namespace qob
