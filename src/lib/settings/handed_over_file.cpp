#include "settings/handed_over_file.hpp"

#include "host/files.hpp"

namespace qob {
namespace {

constexpr const char* kHandoverVariable = "QOB_HANDED_OVER_SETTINGS";

/// The folder is the writer's own, made for the file alone; one that holds more is somebody else's.
void remove_with_its_folder(const Path& file) {
  (void)remove_file(file);
  (void)remove_empty_directory(file.parent());
}

}  // namespace

Variables settings_file_handover(const Path& file) {
  return {{kHandoverVariable, file.text()}};
}

HandedOverSettingsFile::HandedOverSettingsFile(std::optional<Path> file)
    : file_(std::move(file)),
      cleanup_(file_ ? InterruptCleanup([file = *file_] { remove_with_its_folder(file); }) : InterruptCleanup()) {}

HandedOverSettingsFile::~HandedOverSettingsFile() {
  if (file_) {
    remove_with_its_folder(*file_);
  }
}

HandedOverSettingsFile take_handed_over_settings_file() {
  auto file = environment_variable(kHandoverVariable);
  if (!file) {
    return HandedOverSettingsFile(std::nullopt);
  }
  remove_environment_variable(kHandoverVariable);
  return HandedOverSettingsFile(Path(*file));
}

}  // namespace qob
