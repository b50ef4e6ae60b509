#include "host/folders.hpp"

#include "host/files.hpp"

namespace qob {

std::optional<Path> get_log_directory() {
  const auto data = local_data_directory();
  if (!data) {
    return std::nullopt;
  }
  const Path logs = *data / "qob" / "logs";
  if (!is_directory(logs) && (lies_in_another_users_home(logs) || owner_of_another_users_folder(logs))) {
    return std::nullopt;
  }
  return create_directories(logs) ? std::optional(logs) : std::nullopt;
}

}  // namespace qob
