#include <mutex>

#include "net/libcurl.hpp"

namespace qob {

/// Here the library is a part of the program.
Result<void> load_libcurl() {
  static std::once_flag once;
#define QOB_ASSIGN(name) name = ::name;
  std::call_once(once, [] { QOB_LIBCURL_FUNCTIONS(QOB_ASSIGN) });
#undef QOB_ASSIGN
  return {};
}

}  // namespace qob
