#include "git/staged_checkout.hpp"

#include "base/uuid.hpp"
#include "host/files.hpp"
#include "host/path_forms.hpp"
#include "host/trees.hpp"
#include "net/url.hpp"

namespace qob {
namespace {

Result<void> require_vacant(const Path& destination) {
  if (holds_data(destination)) {
    return fail("Destination {} exists and is not empty; refusing to clone over it", destination);
  }
  return {};
}

void remove_entries_starting_with(const Path& folder, std::string_view prefix) {
  for (const DirectoryEntry& entry : list_directory(folder).value_or(std::vector<DirectoryEntry>())) {
    if (entry.name.starts_with(prefix)) {
      (void)remove_tree(folder / entry.name);
    }
  }
}

}  // namespace

bool holds_data(const Path& destination) {
  if (const auto status = link_status(destination); !status) {
    return status.error().kind != ErrorKind::NotFound;
  }
  const auto entries = list_directory(destination);
  return !entries || !entries->empty();
}

StagedCheckout::StagedCheckout(Result<FileLock> lock, TemporaryDirectory directory, Path destination)
    : lock_(std::move(lock)), directory_(std::move(directory)), destination_(std::move(destination)) {}

Result<StagedCheckout> StagedCheckout::beside(const Path& destination) {
  QOB_CHECK(require_vacant(destination));
  // A link stays, and the empty directory behind it is filled.
  QOB_TRY(Path target, is_link(destination) ? canonical_path(destination) : make_absolute_path(destination));
  const Path folder = target.parent();
  QOB_CHECK(create_directories(folder));

  const std::string prefix = fmt::format(".{}.qob-", target.name());
  auto lock = FileLock::acquire(target);
  // On a file system without locks nothing tells a killed fetch from a running one.
  if (lock) {
    remove_entries_starting_with(folder, prefix);
  }
  // A new name each time, because a git that outlived its qob may still write to the old one.
  QOB_TRY(auto directory, TemporaryDirectory::create_at(folder / (prefix + random_uuid_digits().substr(0, 6))));
  return StagedCheckout(std::move(lock), std::move(directory), std::move(target));
}

std::string StagedCheckout::shown(std::string_view text) const {
  // The two are siblings, so the name alone tells them apart, however a git client spells the folders above.
  return hide_credentials(replace_all(text, path().name(), destination_.name()));
}

Result<void> StagedCheckout::move_into_place() {
  QOB_CHECK(require_vacant(destination_));
  return directory_.replace(destination_);
}

}  // namespace qob
