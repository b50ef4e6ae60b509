/*
 * Finds programs in lists of directories and edits the PATH of the process. A lookup splits its
 * list into directories and tries them in order with `program_at`, so that the earlier entry wins.
 * The edits hold one mutex from reading to writing, or two threads could overwrite each other's
 * entries.
 */
#include "host/search_path.hpp"

#include <mutex>

#include "host/environment.hpp"
#include "host/native.hpp"
#include "host/os_error.hpp"
#include "host/path_syntax.hpp"

namespace qob {
namespace {

/// ENOENT and ERROR_FILE_NOT_FOUND alike.
constexpr int kNoSuchFile = 2;

/// Held from reading PATH to writing it back.
std::mutex path_mutex;

std::string process_path() {
  return environment_variable("PATH").value_or("");
}

/// Never leaves an empty entry, which a shell takes for the working directory.
std::string joined_lists(std::string_view first, std::string_view second) {
  return fmt::format("{}{}{}", first, first.empty() || second.empty() ? "" : path_separator(), second);
}

// On Windows an entry may stand in quotes, which are no part of the directory's name.
std::vector<Path> directories_of(std::string_view search_path) {
  std::vector<Path> directories;
  for (const auto& entry : split_words(search_path, path_separator())) {
    directories.emplace_back(on_windows() ? trim(entry, "\"") : entry);
  }
  return directories;
}

std::optional<Path> program_at(const Path& path) {
  // On Windows a file without an extension is at best a script for some other shell.
  if ((!on_windows() || !path.extension().empty()) && native::is_program(path)) {
    return path;
  }
  // On Windows "python3.11" has the extension ".11", so it is tried as it stands and then as
  // "python3.11.exe".
  if (Path completed = path.text() + ".exe"; on_windows() && native::is_program(completed)) {
    return completed;
  }
  return std::nullopt;
}

}  // namespace

std::string_view path_separator(Host host) {
  return host == Host::Windows ? ";" : ":";
}

bool lists_directory(std::string_view search_path, std::string_view directory, Host host) {
  return std::ranges::any_of(split(search_path, path_separator(host)), [&](std::string_view entry) {
    if (host != Host::Windows) {
      return entry == directory;
    }
    // On Windows "C:\Tools\" and "c:\tools" are the same entry; elsewhere only equal text matches.
    return equals_ignoring_case(trim_end(entry, name_separators(host)), trim_end(directory, name_separators(host)));
  });
}

void add_paths_to_path(std::string_view directories) {
  const std::lock_guard lock(path_mutex);
  for (const auto& directory : split_words(directories, path_separator())) {
    // PATH is read anew for each directory, so one that is given twice is appended once: "/bin"
    // with "/opt:/opt" becomes "/bin:/opt".
    if (const auto path = process_path(); !lists_directory(path, directory)) {
      set_environment_variable("PATH", joined_lists(path, directory));
    }
  }
}

std::string put_first_in_path(const Path& directory) {
  const std::lock_guard lock(path_mutex);
  // An entry that PATH already has for the directory stays where it is, further back.
  std::string path = joined_lists(directory.text(), process_path());
  set_environment_variable("PATH", path);
  return path;
}

std::vector<Path> find_programs(std::string_view name) {
  std::vector<Path> programs;
  for (const auto& directory : directories_of(process_path())) {
    // A directory that PATH lists twice would give the same program twice; the first place counts.
    if (const auto program = program_at(directory / name); program && !contains(programs, *program)) {
      programs.push_back(*program);
    }
  }
  return programs;
}

Result<Path> locate_program(std::string_view program, std::string_view search_path) {
  if (program.find_first_of(name_separators()) != std::string_view::npos) {
    return program_at(program).value_or(program);  // Starting it will tell what is wrong with it.
  }
  // The second list is searched only when no directory of `search_path` has the program.
  for (const auto& directories : {directories_of(search_path), native::system_program_directories()}) {
    for (const auto& directory : directories) {
      if (const auto found = program_at(directory / program)) {
        return *found;
      }
    }
  }
  return fail(os_error(kNoSuchFile));
}

}  // namespace qob
