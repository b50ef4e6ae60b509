/*
 * Copies the environ block into a list in its order, passing over entries that do not split at
 * "=".
 */
#include <unistd.h>

#include "host/native.hpp"

namespace qob {

Variables native::initial_environment() {
  Variables variables;
  for (char** entry = environ; entry && *entry; ++entry) {
    if (const auto variable = split_once(*entry, "=")) {
      variables.emplace_back(*variable);
    }
  }
  return variables;
}

}  // namespace qob
