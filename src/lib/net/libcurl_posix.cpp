/*
 * Loads the shared libcurl on the first call and keeps the outcome, a failure included, for later
 * calls.
 */
#include "host/shared_library_posix.hpp"
#include "net/libcurl.hpp"

namespace qob {
namespace {

Result<void> resolve_libcurl_functions() {
  void* library = ::dlopen("libcurl.so.4", RTLD_LAZY);
// Adds one `&&` term per function, so the first failure skips the rest.
#define QOB_RESOLVE(name) &&resolve_function(library, #name, name)
  const bool resolved = library != nullptr QOB_LIBCURL_FUNCTIONS(QOB_RESOLVE);
#undef QOB_RESOLVE
  return resolved ? Result<void>() : fail("libcurl could not be loaded: {}", ::dlerror());
}

}  // namespace

Result<void> load_libcurl() {
  static const Result<void> loaded = resolve_libcurl_functions();
  return loaded;
}

}  // namespace qob
