#include "host/folders.hpp"

#include "host/files.hpp"

namespace qob {

std::optional<Path> get_log_directory() {
  const auto data = local_data_directory();
  if (!data) {
    return std::nullopt;
  }
  const Path logs = *data / "qob" / "logs";
  return create_directories(logs) ? std::optional(logs) : std::nullopt;
}

}  // namespace qob
