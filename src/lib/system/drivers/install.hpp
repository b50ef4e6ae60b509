#pragma once

#include "base/result.hpp"

namespace qob {

/// Downloads the USB drivers one after another and puts them into the Windows driver store, which takes administrator
/// rights. Each driver's progress and failure go to the log, and a failure does not stop the others.
///
/// On any other host it fails at once, with the text of "drivers.windows_only".
Result<void> install_windows_drivers();

}  // namespace qob
