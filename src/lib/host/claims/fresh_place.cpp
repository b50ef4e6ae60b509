/*
 * Notes which folders of a path are missing before work starts, and removes them when that work is
 * called off or taken back.
 */
#include "host/claims/fresh_place.hpp"

#include <utility>

#include "host/files.hpp"
#include "host/trees.hpp"

namespace qob {

FreshPlace::FreshPlace(const Path& path, Contents contents)
    : path_(path), contents_(contents), work_(current_work_stop()) {
  // Where only `/a` exists, `/a/b/c` gives 6 and 4, deepest first.
  for (Path missing = path; !missing.empty() && !exists(missing) && missing.parent() != missing;
       missing = missing.parent()) {
    missing_.push_back(missing.text().size());
  }
}

FreshPlace::~FreshPlace() {
  if (work_ && work_->called_off()) {
    take_back();
  }
}

void FreshPlace::take_back() {
  // Emptied first, so that a second call removes nothing.
  const auto missing = std::exchange(missing_, {});
  if (missing.empty()) {
    return;
  }
  if (contents_ == Contents::Ours) {
    (void)remove_tree(path_);
  }
  for (const std::size_t length : missing) {
    if (const Path folder = path_.text().substr(0, length); !remove_empty_directory(folder) && exists(folder)) {
      return;
    }
  }
}

}  // namespace qob
