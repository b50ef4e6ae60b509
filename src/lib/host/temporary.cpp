#include "host/temporary.hpp"

#include "base/uuid.hpp"
#include "host/files.hpp"
#include "host/folders.hpp"
#include "host/path_forms.hpp"
#include "host/trees.hpp"

namespace qob {
namespace {

constexpr int kRemovalsAfterInterrupt = 5;

/// The other threads run on after an interrupt, and may add files while the tree goes.
void remove_while_in_use(const Path& tree) {
  for (int attempt = 0; attempt < kRemovalsAfterInterrupt && !remove_tree(tree); ++attempt) {
  }
}

}  // namespace

TemporaryDirectory::TemporaryDirectory(Path path)
    : path_(std::move(path)), cleanup_([tree = path_] { remove_while_in_use(tree); }) {}

Result<TemporaryDirectory> TemporaryDirectory::create_at(const Path& path, unsigned mode) {
  const UninterruptedStep step;
  QOB_CHECK(create_directory(path, mode));
  return TemporaryDirectory(path);
}

Result<TemporaryDirectory> TemporaryDirectory::create() {
  // Absolute, because children that get the path may run in another directory.
  QOB_TRY(const Path parent, make_absolute_path(system_temporary_directory()));
  return create_at(parent / ("qob-" + random_uuid_digits().substr(0, 12)), 0700);
}

Result<TemporaryDirectory> TemporaryDirectory::beside(const Path& destination) {
  QOB_CHECK(create_directories(destination.parent()));
  return create_at(hidden_sibling(destination), 0777);
}

TemporaryDirectory::TemporaryDirectory(TemporaryDirectory&& other) noexcept
    : path_(std::exchange(other.path_, {})), cleanup_(std::move(other.cleanup_)) {}

TemporaryDirectory& TemporaryDirectory::operator=(TemporaryDirectory&& other) noexcept {
  TemporaryDirectory taken(std::move(other));
  std::swap(path_, taken.path_);
  std::swap(cleanup_, taken.cleanup_);
  return *this;
}

TemporaryDirectory::~TemporaryDirectory() {
  if (!path_.empty()) {
    (void)remove_tree(path_);
  }
}

Result<void> TemporaryDirectory::replace(const Path& destination) {
  std::optional<TemporaryDirectory> displaced;  // Declared first, so that its slow removal comes after the step.
  const UninterruptedStep step;
  if (!link_status(destination)) {
    return rename_path(path_, destination);
  }
  const Path aside = hidden_sibling(destination);
  QOB_CHECK(rename_path(destination, aside));
  if (auto moved = rename_path(path_, destination); !moved) {
    (void)rename_path(aside, destination);
    return moved;
  }
  displaced = TemporaryDirectory(aside);
  return {};
}

}  // namespace qob
