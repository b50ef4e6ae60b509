/*
 * Answers every request with a failure, without looking at the path.
 */
#include "host/driver_store.hpp"

namespace qob {

Result<DriverStoreReply> copy_to_driver_store(const std::string&) {
  return fail("Only Windows has a driver store");
}

}  // namespace qob
