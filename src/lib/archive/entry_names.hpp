#pragma once

#include <string_view>

#include "base/result.hpp"
#include "base/text.hpp"
#include "host/host.hpp"

// From the name in an archive to the names that lead there from the destination. A leading root or drive is dropped.
// A name that cannot be used safely is an error of the kind `InvalidInput` that names it; the destination itself
// gives no names at all.
namespace qob {

/// A tar name with ".." is never used.
Result<Strings> tar_entry_names(std::string_view name, Host host);

/// A zip name may have ".." as long as it stays inside, and "\" separates on every host.
Result<Strings> zip_entry_names(std::string_view name, Host host);

}  // namespace qob
