#pragma once

#include <cstdint>
#include <string>

#include "base/result.hpp"

namespace qob {

/// What `SetupCopyOEMInfW` answered.
struct DriverStoreReply {
  bool succeeded = false;
  std::uint32_t last_error = 0;
  /// The file's name in the store. A failed call may give one too.
  std::string stored_as;
};

/// Puts an INF file into the Windows driver store, and never replaces one. Fails only when Windows cannot be asked.
Result<DriverStoreReply> copy_to_driver_store(const std::string& inf_file);

}  // namespace qob
