#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "host/path.hpp"
#include "host/processes/work_stop.hpp"

namespace qob {

/// A place where there was nothing before the work of this thread began there. When that work is called off, or its
/// owner takes it back because the work failed, the place is left as it was found: what the work put there goes with
/// the folders that were made for it, and whatever else has come into them meanwhile stays, with the folders that hold
/// it.
class FreshPlace {
 public:
  /// `Ours` holds only what the work puts there; `Shared` may hold what others put there meanwhile.
  enum class Contents { Ours, Shared };

  FreshPlace(const Path& path, Contents contents);
  FreshPlace(FreshPlace&& other) noexcept = default;
  FreshPlace& operator=(FreshPlace&& other) noexcept = default;
  ~FreshPlace();

  /// For work that failed and left nothing finished there: what a next run would find in its way goes now.
  void take_back();

 private:
  Path path_;
  /// The lengths of the texts of the missing folders, from `path_` up to the last that was missing: a path of many
  /// levels costs what it is long.
  std::vector<std::size_t> missing_;
  Contents contents_;
  std::shared_ptr<WorkStop> work_;
};

}  // namespace qob
