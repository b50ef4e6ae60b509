#include "host/processes/run_temporary.hpp"

#include <mutex>
#include <optional>

#include "host/temporary.hpp"

namespace qob {
namespace {

struct RunTemporaryFolder {
  std::mutex mutex;
  std::optional<TemporaryDirectory> folder;
  bool made = false;
};

RunTemporaryFolder& run_temporary_folder() {
  // Never destroyed: children may still start while `main` returns, and it goes only once they are gone.
  static auto& instance = *new RunTemporaryFolder;
  return instance;
}

}  // namespace

Strings temporary_folder_variables(Host host) {
  return host == Host::Windows ? Strings{"TEMP", "TMP"} : Strings{"TMPDIR"};
}

Variables run_temporary_folder_variables() {
  auto& run = run_temporary_folder();
  const std::scoped_lock lock(run.mutex);
  if (!run.made) {
    run.made = true;
    // No child that is to outlive the run has it.
    if (auto made = TemporaryDirectory::create(CleanupAt::EveryEnd)) {
      run.folder = std::move(*made);
    }
  }
  Variables variables;
  if (run.folder) {
    for (const auto& name : temporary_folder_variables(current_host())) {
      variables.emplace_back(name, run.folder->path().text());
    }
  }
  return variables;
}

void remove_run_temporary_folder() {
  auto& run = run_temporary_folder();
  const std::scoped_lock lock(run.mutex);
  run.folder.reset();
}

}  // namespace qob
