#include "host/temporary.hpp"

#include "host/claims/directory_claim.hpp"
#include "host/files.hpp"
#include "host/folders.hpp"
#include "host/path_forms.hpp"
#include "host/trees.hpp"

namespace qob {
namespace {

constexpr int kRemovalsAfterInterrupt = 5;

/// The directories made under a hidden name, and their drafts.
bool is_hidden_directory_name(std::string_view name) {
  if (name.ends_with(kDirectoryDraftSuffix)) {
    name.remove_suffix(kDirectoryDraftSuffix.size());
  }
  return is_hidden_name(name);
}

/// The other threads run on after an interrupt, and may add files while the tree goes.
void remove_while_in_use(const Path& tree) {
  for (int attempt = 0; attempt < kRemovalsAfterInterrupt && !remove_tree(tree); ++attempt) {
  }
}

}  // namespace

void remove_abandoned_directories(const Path& folder) {
  for (const auto& entry : list_directory(folder).value_or(std::vector<DirectoryEntry>())) {
    if (is_hidden_directory_name(entry.name) && is_abandoned_directory(folder / entry.name)) {
      (void)remove_tree(folder / entry.name);
    }
  }
}

void remove_abandoned_drafts(const Path& folder) {
  for (const auto& entry : list_directory(folder).value_or(std::vector<DirectoryEntry>())) {
    const Path draft = folder / entry.name;
    // Each looks at what the name holds, a file or a directory, and leaves anything else.
    if (is_hidden_name(entry.name) && remove_abandoned_file(draft)) {
      continue;
    }
    if (is_hidden_directory_name(entry.name) && is_abandoned_directory(draft)) {
      (void)remove_tree(draft);
    }
  }
}

TemporaryDirectory::TemporaryDirectory(Path path, std::optional<File> claim, CleanupAt at)
    : path_(std::move(path)),
      claim_(std::make_shared<std::optional<File>>(std::move(claim))),
      cleanup_(
          [tree = path_, claim = claim_] {
            remove_while_in_use(tree);
            claim->reset();
          },
          at) {}

Result<TemporaryDirectory> TemporaryDirectory::create_at(const Path& path, unsigned mode, CleanupAt at) {
  remove_abandoned_drafts(path.parent());
  const UninterruptedStep step;
  QOB_TRY(auto claim, create_claimed_directory(path, mode));
  return TemporaryDirectory(path, std::move(claim), at);
}

Result<TemporaryDirectory> TemporaryDirectory::create(CleanupAt at) {
  // Absolute, because children that get the path may run in another directory.
  QOB_TRY(const Path parent, make_absolute_path(system_temporary_directory()));
  return create_at(parent / fresh_hidden_name(), 0700, at);
}

Result<TemporaryDirectory> TemporaryDirectory::beside(const Path& destination) {
  QOB_CHECK(create_directories(destination.parent()));
  return create_at(hidden_sibling(destination), 0777);
}

TemporaryDirectory::TemporaryDirectory(TemporaryDirectory&& other) noexcept
    : path_(std::exchange(other.path_, {})), claim_(std::move(other.claim_)), cleanup_(std::move(other.cleanup_)) {}

TemporaryDirectory& TemporaryDirectory::operator=(TemporaryDirectory&& other) noexcept {
  TemporaryDirectory taken(std::move(other));
  std::swap(path_, taken.path_);
  std::swap(claim_, taken.claim_);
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
  displaced = TemporaryDirectory(aside, std::nullopt, CleanupAt::Interrupt);
  return {};
}

Result<void> TemporaryDirectory::replace_with(const Path& tree, const Path& destination) {
  const UninterruptedStep step;
  if (!link_status(destination)) {
    return rename_path(tree, destination);
  }
  // In here, where no other run takes it for abandoned while it is neither here nor there.
  const Path aside = path_ / fresh_hidden_name();
  QOB_CHECK(rename_path(destination, aside));
  if (auto moved = rename_path(tree, destination); !moved) {
    (void)rename_path(aside, destination);
    return moved;
  }
  return {};
}

}  // namespace qob
