#pragma once

#include <optional>
#include <string_view>

#include "base/text.hpp"
#include "host/host.hpp"

// From the name in an archive to the names that lead there from the destination. A leading root or drive is dropped.
// The result is absent for a name that cannot be used safely, and empty for the destination itself.
namespace qob {

/// A tar name with ".." is never used.
std::optional<Strings> tar_entry_names(std::string_view name, Host host);

/// A zip name may have ".." as long as it stays inside, and "\" separates on every host.
std::optional<Strings> zip_entry_names(std::string_view name, Host host);

}  // namespace qob
