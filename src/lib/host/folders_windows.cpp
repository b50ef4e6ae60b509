#include <windows.h>

#include <shlobj.h>

#include "base/scope_exit.hpp"
#include "host/calls_windows.hpp"
#include "host/files.hpp"
#include "host/folders.hpp"

namespace qob {
namespace {

using namespace win32;

std::optional<Path> known_folder(const KNOWNFOLDERID& id) {
  wchar_t* folder = nullptr;
  const ScopeExit release([&] { CoTaskMemFree(folder); });
  if (FAILED(SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &folder))) {
    return std::nullopt;
  }
  return from_wide(folder);
}

}  // namespace

bool lies_in_another_users_home(const Path&) {
  return false;
}

std::optional<HomeOfAnotherUser> home_of_another_user() {
  return std::nullopt;
}

std::optional<std::string> owner_of_another_users_folder(const Path&) {
  return std::nullopt;
}

std::optional<Path> home_directory() {
  return known_folder(FOLDERID_Profile);
}

std::optional<Path> local_data_directory() {
  return known_folder(FOLDERID_LocalAppData);
}

std::optional<Path> config_directory() {
  return known_folder(FOLDERID_RoamingAppData);
}

std::optional<Path> state_directory() {
  return known_folder(FOLDERID_LocalAppData);
}

std::vector<OwnFolder> base_folders() {
  return {};
}

std::optional<Path> desktop_directory() {
  const auto desktop = known_folder(FOLDERID_Desktop);
  return desktop && is_directory(*desktop) ? desktop : std::nullopt;
}

Path system_temporary_directory() {
  return text_from([](wchar_t* buffer, DWORD size) { return GetTempPathW(size, buffer); }).value_or(".");
}

Result<Path> working_directory() {
  return text_from([](wchar_t* buffer, DWORD size) { return GetCurrentDirectoryW(size, buffer); });
}

Result<Path> current_executable() {
  return text_from([](wchar_t* buffer, DWORD size) { return GetModuleFileNameW(nullptr, buffer, size); });
}

}  // namespace qob
