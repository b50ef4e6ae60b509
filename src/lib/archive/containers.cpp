#include "archive/containers.hpp"

#include "base/log.hpp"
#include "host/files.hpp"
#include "host/trees.hpp"

namespace qob {
namespace {

/// The sibling of `directory` whose extension is "tmp".
Path temporary_sibling(const Path& directory) {
  auto name = directory.name();
  // A directory that has that extension already would be taken for a leftover, and deleted.
  if (const auto dot = name.rfind('.'); dot != 0 && !equals_ignoring_case(directory.extension(), "tmp")) {
    name = name.substr(0, dot);
  }
  return directory.parent() / (name + ".tmp");
}

Result<Path> innermost_container(Path container, unsigned levels) {
  for (unsigned level = 0; level < levels; ++level) {
    QOB_TRY(const auto entries, list_directory(container));
    if (entries.empty()) {
      return fail("at level {}, directory is empty", level);
    }
    if (entries.size() > 1) {
      return fail("at level {}, expected 1 entry, found multiple", level);
    }
    // A link is no container: it could lead to any directory, which would then be emptied.
    if (entries.front().type != FileType::Directory) {
      return fail("at level {}, '{}' is not a directory", level, to_valid_utf8(entries.front().name));
    }
    container /= entries.front().name;
  }
  return container;
}

void rollback_strip_container_dirs(const Path& temporary, const Path& directory) {
  if (const auto renamed = rename_path(temporary, directory); !renamed) {
    log::error("Failed to rollback after strip_container_dirs error: {}", renamed.error());
  }
}

Result<void> strip_containers(const Path& directory, unsigned levels) {
  const auto temporary = temporary_sibling(directory);
  QOB_CHECK(remove_tree(temporary));
  QOB_CHECK(rename_path(directory, temporary));
  // One rename moves all the entries or none, so there is never a half-moved tree to put back.
  auto lifted = innermost_container(temporary, levels).and_then([&](const Path& container) {
    return rename_path(container, directory);
  });
  if (!lifted) {
    rollback_strip_container_dirs(temporary, directory);
    return lifted;
  }
  return remove_tree(temporary);
}

void make_ninja_executable(const Path& directory) {
  for (const auto& file : find_files_by_name(directory, "ninja", "")) {
    log::debug("Setting execute permission for tool: {}", file);
    // Through a link, the mode of any file could be changed.
    if (const auto status = link_status(file); status && status->type == FileType::File) {
      (void)set_mode(file, status->mode | 0111);
    }
  }
  log::info("Set executable permissions for ninja in {}", directory);
}

}  // namespace

void strip_tool_container_dirs(std::string_view tool_name, unsigned levels, const Path& directory) {
  if (levels > 0) {
    log::debug("Stripping {} container directory levels for tool '{}'", levels, tool_name);
    if (const auto stripped = strip_containers(directory, levels); !stripped) {
      log::warn("Failed to strip container directories for '{}': {}. Continuing anyway.", tool_name, stripped.error());
    }
  }
  if (contains(tool_name, "ninja")) {
    make_ninja_executable(directory);
  }
}

}  // namespace qob
