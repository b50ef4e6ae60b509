#pragma once

#include <functional>
#include <string>

#include "base/result.hpp"
#include "settings/settings.hpp"

namespace qob::cli {

/// Fetches `version` into `destination` under a bar. A checkout that is there already is used as it is, when the run
/// asks nothing or the user agrees. The error has been logged.
/// `while_staged` may begin work on the whole checkout before it is in place, which waits for leave to publish, and
/// `putting_in_place` is called once that leave is had, just before the fetched checkout moves there.
Result<void> clone_framework_with_progress(const Settings& settings, const std::string& version,
                                           const Path& destination,
                                           const std::function<void(const Path& staged)>& while_staged,
                                           const std::function<void()>& putting_in_place);

}  // namespace qob::cli
