#pragma once

#include <dlfcn.h>

namespace qob {

/// Points `function` at `name` in a library that `dlopen` gave. On failure `dlerror` tells why.
template <class Function>
bool resolve_function(void* library, const char* name, Function*& function) {
  function = reinterpret_cast<Function*>(::dlsym(library, name));
  return function != nullptr;
}

}  // namespace qob
