#pragma once

#include <windows.h>

#include <string_view>

#include "base/result.hpp"

namespace qob::gui::webview2 {

/// For a call of the runtime's, which tells of its failure by its result.
inline Result<void> succeeded(HRESULT result, std::string_view what) {
  if (FAILED(result)) {
    return fail("{} failed with the error 0x{:08X}", what, static_cast<unsigned long>(result));
  }
  return {};
}

}  // namespace qob::gui::webview2
