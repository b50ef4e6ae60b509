#pragma once

#include <string>

#include "base/result.hpp"
#include "host/path.hpp"

namespace qob {

struct ArchiveSource {
  std::string url;
  std::string file_name;
  /// Empty when the publisher states none.
  std::string sha256;
};

/// Downloads into `directory` and returns the file. One with another digest is deleted, and is an error.
Result<Path> download_checked(const ArchiveSource& source, const Path& directory);

}  // namespace qob
