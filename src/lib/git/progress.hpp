#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace qob {

/// One report of a repository fetch. `Finish` can come more than once, and also comes after a failure.
struct ProgressMessage {
  enum class Kind { Update, Finish, SubmoduleUpdate, SubmoduleFinish };

  Kind kind = Kind::Update;
  /// The submodule's name, for the last two kinds.
  std::string submodule;
  /// For the two updates.
  std::uint64_t percent = 0;

  bool operator==(const ProgressMessage&) const = default;
};

/// Called on the thread that fetches. An empty callback means that nobody listens.
using FetchProgress = std::function<void(const ProgressMessage&)>;

void report_progress(const FetchProgress& progress, std::uint64_t percent);
void report_progress(const FetchProgress& progress, const std::string& submodule, std::uint64_t percent);
void report_finish(const FetchProgress& progress);
void report_finish(const FetchProgress& progress, const std::string& submodule);

}  // namespace qob
