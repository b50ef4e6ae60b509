#pragma once

#include <string>

#include "base/result.hpp"
#include "host/driver_store.hpp"
#include "host/path.hpp"

namespace qob {

/// Puts the file into the Windows driver store. One that is there already is an error of kind `AlreadyExists`.
Result<std::string> install_driver_inf(const Path& inf_file);

/// "Ok" or the reason for the failure; either is followed by " -> " and the name in the store, when there is one.
Result<std::string> describe_reply(const DriverStoreReply& reply);

}  // namespace qob
