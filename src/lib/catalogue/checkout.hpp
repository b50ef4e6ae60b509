#pragma once

#include <string>

#include "base/result.hpp"
#include "host/path.hpp"

// What a framework checkout says about itself.
namespace qob {

/// Both are decimal numbers without leading zeros.
struct OrvikVersion {
  std::string major;
  std::string minor;
};

/// Reads tools/cmake/version.cmake.
Result<OrvikVersion> read_orvik_version(const Path& checkout);

/// Whether `directory` holds a tools/tools.json that can be read.
bool is_valid_orvik_directory(const Path& directory);

}  // namespace qob
