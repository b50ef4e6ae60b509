#pragma once

#include <string>

namespace qob {

/// A random (version 4) UUID in lower case, with its hyphens.
std::string random_uuid();

/// The same as 32 digits without hyphens.
std::string random_uuid_digits();

}  // namespace qob
