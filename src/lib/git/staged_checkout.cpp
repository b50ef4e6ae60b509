#include "git/staged_checkout.hpp"

#include "host/files.hpp"
#include "host/path_forms.hpp"
#include "net/url.hpp"

namespace qob {
namespace {

Result<void> require_vacant(const Path& destination) {
  if (holds_data(destination)) {
    return fail("Destination {} exists and is not empty; refusing to clone over it", destination);
  }
  return {};
}

}  // namespace

bool holds_data(const Path& destination) {
  if (const auto status = link_status(destination); !status) {
    return status.error().kind != ErrorKind::NotFound;
  }
  const auto entries = list_directory(destination);
  return !entries || !entries->empty();
}

StagedCheckout::StagedCheckout(TemporaryDirectory directory, Path destination)
    : directory_(std::move(directory)), destination_(std::move(destination)) {}

Result<StagedCheckout> StagedCheckout::beside(const Path& destination) {
  QOB_CHECK(require_vacant(destination));
  // A link stays, and the empty directory behind it is filled.
  QOB_TRY(Path target, is_link(destination) ? canonical_path(destination) : make_absolute_path(destination));
  QOB_TRY(auto directory, TemporaryDirectory::beside(target));
  return StagedCheckout(std::move(directory), std::move(target));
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
