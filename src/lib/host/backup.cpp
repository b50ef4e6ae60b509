#include "host/backup.hpp"

#include "host/file.hpp"
#include "host/files.hpp"

namespace qob {
namespace {

Path backup_name(const Path& file, int number) {
  return number == 0 ? Path(file.text() + ".bak") : Path(fmt::format("{}.{}.bak", file.text(), number));
}

Result<void> write_backup(File& backup, std::string_view content) {
  QOB_CHECK(backup.write(content));
  QOB_CHECK(backup.sync());  // The original may be replaced next.
  return backup.close();
}

}  // namespace

Result<Path> back_up_file(const Path& file) {
  QOB_TRY(const auto content, read_file(file));
  for (int number = 0;; ++number) {
    Path backup = backup_name(file, number);
    auto created = File::create_new(backup);
    if (!created && created.error().kind == ErrorKind::AlreadyExists) {
      continue;
    }
    if (!created) {
      return fail(created.error());
    }
    if (auto written = write_backup(*created, content); !written) {
      (void)remove_file(backup);
      return fail(written.error());
    }
    return backup;
  }
}

}  // namespace qob
