#pragma once

#include <string>
#include <string_view>

#include "base/result.hpp"
#include "host/temporary.hpp"

namespace qob {

/// False only for a path where there is certainly nothing, or an empty directory.
bool holds_data(const Path& destination);

/// A checkout in the making. It grows beside its destination and moves there when it is whole, so that a fetch which
/// fails or is killed leaves nothing that passes for a checkout. Git stores only relative paths, which survive the
/// move.
class StagedCheckout {
 public:
  /// Fails when the destination holds data.
  static Result<StagedCheckout> beside(const Path& destination);

  /// An absolute path.
  [[nodiscard]] const Path& path() const { return directory_.path(); }

  /// `text` as the user is to read it: its paths name the destination, and its addresses hold no credentials.
  [[nodiscard]] std::string shown(std::string_view text) const;
  [[nodiscard]] std::string shown(const Path& path) const { return shown(std::string_view(path.text())); }
  [[nodiscard]] Error shown(const Error& error) const { return error.reworded(shown(std::string_view(error.message))); }

  /// Fails when the destination has come to hold data meanwhile.
  Result<void> move_into_place();

 private:
  StagedCheckout(TemporaryDirectory directory, Path destination);

  TemporaryDirectory directory_;
  Path destination_;
};

}  // namespace qob
