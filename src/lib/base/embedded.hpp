#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace qob {

/// A file that the build compiled into the program; see `qob_embed` in cmake/targets.cmake.
struct EmbeddedFile {
  /// Relative to the embedded folder, with "/" between its components.
  std::string_view name;
  std::string_view content;
};

using EmbeddedFiles = std::span<const EmbeddedFile>;

inline std::optional<std::string_view> find_embedded(EmbeddedFiles files, std::string_view name) {
  for (const auto& file : files) {
    if (file.name == name) {
      return file.content;
    }
  }
  return std::nullopt;
}

}  // namespace qob
