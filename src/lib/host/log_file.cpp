#include "host/log_file.hpp"

#include <memory>

#include "base/translate.hpp"
#include "host/console.hpp"
#include "host/file.hpp"
#include "host/files.hpp"
#include "host/folders.hpp"

namespace qob {
namespace {

bool lies_in_another_users_folder(const Path& file) {
  return lies_in_another_users_home(file) || owner_of_another_users_folder(file);
}

/// A file that this process made in another user's home or folder would be its user's, and the owner could no longer
/// log to it.
bool may_log_to(const Path& file) {
  return link_status(file) || !lies_in_another_users_folder(file);
}

}  // namespace

std::optional<Path> default_log_file(std::string_view name, const Path& fallback) {
  if (const auto folder = get_log_directory(); folder && may_log_to(*folder / name)) {
    return *folder / name;
  }
  const auto here = working_directory();
  if (here && !may_log_to(*here / fallback)) {
    return std::nullopt;
  }
  return fallback;
}

Result<void> log_to_file(log::Level least, const Path& file) {
  if (!may_log_to(file)) {
    return fail(translate("log.in_another_users_folder", {{"file", file}}));
  }
  // There, a link or a hard link that the owner put in the file's place could lead to any file of this process's user.
  QOB_TRY(auto opened, open_log_file(file, lies_in_another_users_folder(file)));
  log::add_output(least, [target = std::make_shared<File>(std::move(opened)), file,
                          reported = false](std::string_view line) mutable {
    const auto written = target->write(line);
    // A full disk refuses every record, and once is enough to say so.
    if (!written && !reported) {
      write_console(StandardStream::Errors, fmt::format("Failed to write to {}: {}\n", file, written.error()));
    }
    reported = !written;
  });
  return {};
}

}  // namespace qob
