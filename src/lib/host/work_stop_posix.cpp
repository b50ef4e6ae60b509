#include "host/native.hpp"
#include "host/work_stop_native.hpp"

namespace qob {

void end_program_trees(const std::set<std::uint32_t>& ids) {
  if (!ids.empty()) {
    native::end_processes({ids.begin(), ids.end()});
  }
}

}  // namespace qob
