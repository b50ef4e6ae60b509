#include <windows.h>

#include "host/native.hpp"
#include "host/work_stop_native.hpp"

namespace qob {

void end_program_trees(const std::set<std::uint32_t>& ids) {
  std::vector<std::intptr_t> processes;
  for (const auto id : ids) {
    if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id)) {
      processes.push_back(reinterpret_cast<std::intptr_t>(process));
    }
  }
  native::end_processes(processes);
  for (const auto process : processes) {
    CloseHandle(reinterpret_cast<HANDLE>(process));
  }
}

}  // namespace qob
