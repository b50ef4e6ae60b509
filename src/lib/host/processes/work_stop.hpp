#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stop_token>

#include "base/result.hpp"
#include "host/processes/process.hpp"

// Work that may be called off before it is done, such as what a run began ahead of its checks: the programs that it
// runs end at once with theirs, none starts after that, and its long steps look at the latch between their pieces.
namespace qob {

class WorkStop : public std::enable_shared_from_this<WorkStop> {
 public:
  /// Inside the stop under which the calling thread works, if any: calling that one off calls this one off too.
  static std::shared_ptr<WorkStop> inside_current();

  WorkStop(const WorkStop&) = delete;
  WorkStop& operator=(const WorkStop&) = delete;
  ~WorkStop();

  /// Ends the programs of the work with all that they started, and returns once they are gone. Nothing of the work
  /// starts a program afterwards.
  void call_off();
  [[nodiscard]] bool called_off() const { return source_.stop_requested(); }
  [[nodiscard]] std::stop_token token() const { return source_.get_token(); }

 private:
  friend Result<std::uint32_t> follow_program_of_work(const Command& command,
                                                      const std::function<void(ChildHandle&)>& follow);

  WorkStop() = default;
  void end_programs();

  std::stop_source source_;
  std::mutex mutex_;
  /// Each is waited for only once it has left, so none is gone while it is here.
  std::set<const ChildHandle*> programs_;
  std::optional<std::stop_callback<std::function<void()>>> with_outer_;
};

/// While it lives, what this thread does is part of the work of `stop`.
class WorkingUnder {
 public:
  explicit WorkingUnder(std::shared_ptr<WorkStop> stop);
  WorkingUnder(const WorkingUnder&) = delete;
  WorkingUnder& operator=(const WorkingUnder&) = delete;
  ~WorkingUnder();

 private:
  std::shared_ptr<WorkStop> stop_;
  WorkStop* previous_;
};

/// The stop of this thread's work, or none.
std::shared_ptr<WorkStop> current_work_stop();
/// Its token, for a wait that must end with the work; one that is never stopped without it.
std::stop_token current_work_token();

/// Fails with `work_called_off_error` once the work of this thread is called off.
Result<void> unless_work_called_off();
Error work_called_off_error();

/// Starts the program as part of this thread's work, lets `follow` read its pipes, and waits for its exit code.
/// Without a stop, it is an ordinary child.
Result<std::uint32_t> follow_program_of_work(const Command& command, const std::function<void(ChildHandle&)>& follow);

/// `run_command`, as part of this thread's work.
Result<CommandOutput> run_command_of_work(const Command& command);

}  // namespace qob
