#include "host/claims/fresh_place.hpp"

#include "host/files.hpp"
#include "host/trees.hpp"

namespace qob {

FreshPlace::FreshPlace(const Path& path, Contents contents) : contents_(contents), work_(current_work_stop()) {
  for (Path missing = path; !missing.empty() && !exists(missing) && missing.parent() != missing;
       missing = missing.parent()) {
    missing_.push_back(missing);
  }
}

FreshPlace::~FreshPlace() {
  if (!work_ || !work_->called_off() || missing_.empty()) {
    return;
  }
  if (contents_ == Contents::Ours) {
    (void)remove_tree(missing_.front());
  }
  for (const Path& folder : missing_) {
    if (!remove_empty_directory(folder) && exists(folder)) {
      return;
    }
  }
}

}  // namespace qob
