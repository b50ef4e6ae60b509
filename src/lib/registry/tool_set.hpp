#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace qob {

/// An installation that was set up without qob, as the file of `qob import` describes it.
struct OrvikToolsConfig {
  std::int64_t id = 0;
  std::string orvik_location;
  std::string orvik_version;
  bool active = false;
  std::string system_git_executable_path;
  std::string system_python_executable_path;
  std::map<std::string, std::string> env_vars;
};

/// Reads a JSON array of these records. Every key is required, and one faulty record fails the whole text.
Result<std::vector<OrvikToolsConfig>> parse_tool_set(std::string_view text);

}  // namespace qob
