#include "system/prerequisites/git_archive.hpp"

#include "archive/decompress.hpp"
#include "base/log.hpp"
#include "host/files.hpp"
#include "host/trees.hpp"
#include "host/user_path.hpp"
#include "net/url.hpp"
#include "system/prerequisites/git_release.hpp"

namespace qob {
namespace {

Result<Path> find_git_archive(const Path& tools_directory) {
  const auto archives = find_files_by_name(tools_directory, "git", "tar.bz2");
  if (archives.empty()) {
    return fail("Git archive not found in {}. Expected file ending with .tar.bz2", tools_directory);
  }
  return archives.front();
}

}  // namespace

Result<Path> find_git_root(const Path& tools_directory) {
  if (exists(tools_directory / "git" / "bin" / "git.exe")) {
    return tools_directory / "git";
  }
  return find_git_in_tools_dir(tools_directory).map(&Path::parent);
}

Result<Path> download_git(const Path& tools_directory) {
  QOB_TRY(const auto release, find_git_release());
  log::debug("Downloading Git from {}", hide_credentials(release.url));
  QOB_TRY(const Path archive, download_checked(release, tools_directory).map_error(context("Failed to download Git")));
  log::debug("Git downloaded to {}", archive);
  return archive;
}

Result<Path> extract_git_archive(const Path& tools_directory, const std::optional<Path>& archive) {
  QOB_TRY(const Path file, archive ? *archive : find_git_archive(tools_directory));
  log::debug("Extracting Git archive at {}", file);
  QOB_CHECK(decompress_archive(file, tools_directory / "git").map_error(context("Failed to extract Git archive")));

  QOB_TRY(Path root, find_git_root(tools_directory));
  add_git_to_path(root);
  (void)remove_file(file);
  log::debug("Git installed successfully at {}", root);
  return root;
}

}  // namespace qob
