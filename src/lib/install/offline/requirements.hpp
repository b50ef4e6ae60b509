#pragma once

#include <string_view>

#include "base/result.hpp"
#include "host/path.hpp"

namespace qob {

inline constexpr std::string_view kMergedRequirementsFile = "requirements.merged.txt";

/// Joins the other "requirements.*" files of `folder` into `kMergedRequirementsFile` there. Writes nothing when one of
/// them cannot be read, or when there is none, which is no error.
Result<void> merge_requirements_files(const Path& folder);

}  // namespace qob
