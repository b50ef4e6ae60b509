#pragma once

#include <string_view>

#include "base/result.hpp"

// What the embedded page may ask for.
namespace qob::gui {

/// Every command of the program passes. An operation of the shell ("plugin:dialog|open") must be on the list.
Result<void> check_access(std::string_view command);

/// Only web, mail and telephone addresses are handed to other programs.
Result<void> check_address(std::string_view address);

}  // namespace qob::gui
