/*
 * Joins the requirements files of a folder into one. All of them are read into memory before the
 * target is touched, so a file that cannot be read leaves an earlier merged file as it was.
 */
#include "install/offline/requirements.hpp"

#include "base/log.hpp"
#include "host/files.hpp"

namespace qob {
namespace {

Result<std::vector<Path>> find_requirements_files(const Path& folder) {
  if (!exists(folder)) {
    return fail(Error{fmt::format("Folder not found: {}", folder), ErrorKind::NotFound});
  }
  if (!is_directory(folder)) {
    return fail(Error{fmt::format("Path is not a directory: {}", folder), ErrorKind::InvalidInput});
  }
  QOB_TRY(const auto entries, list_directory(folder));
  std::vector<Path> files;
  for (const auto& [name, type] : entries) {
    // The merged file matches the prefix too, and without its exclusion a second run would merge
    // the previous result into the new one.
    if (name.starts_with("requirements.") && name != kMergedRequirementsFile && is_valid_utf8(name) &&
        is_file(folder / name)) {
      files.push_back(folder / name);
    }
  }
  return files;
}

}  // namespace

Result<void> merge_requirements_files(const Path& folder) {
  QOB_TRY(const auto files, find_requirements_files(folder));
  if (files.empty()) {
    log::warn("No 'requirements.*' files found in {}", folder);
    return {};
  }
  std::string merged;
  for (const Path& file : files) {
    log::debug("Merging file: {}", file);
    QOB_TRY(const auto text, read_text_file(file));
    // A file without a final newline gets one, or its last line would run into the next file's
    // first: "a==1" and "b==2" would become "a==1b==2". An empty file adds nothing, not even a
    // blank line.
    merged += text.empty() || text.ends_with('\n') ? text : text + '\n';
  }
  const Path target = folder / kMergedRequirementsFile;
  // A link of that name came with the checkout, and could point anywhere.
  if (is_link(target)) {
    QOB_CHECK(remove_file(target));
  }
  QOB_CHECK(write_file(target, merged));
  log::info("Successfully merged requirements files to: {}", target);
  return {};
}

}  // namespace qob
