#include "host/descriptor_limit.hpp"

namespace qob {

// Handles are limited only by memory.
void raise_descriptor_limit() {}

}  // namespace qob
