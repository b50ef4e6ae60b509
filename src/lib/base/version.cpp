/*
 * Gives the program's version, fixed at compile time by the macro `QOB_VERSION`.
 */
#include "base/version.hpp"

namespace qob {

std::string_view program_version() {
  return QOB_VERSION;
}

}  // namespace qob
