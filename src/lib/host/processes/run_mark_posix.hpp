#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Each program of this run's own work carries the run in its environment, and passes it on to all that it starts: a
// later run ends what this one leaves if it dies together with its keeper.
namespace qob::posix {

inline constexpr char kRunMark[] = "QOB_WORK_OF_RUN";

/// The name of a child of this run's own work from the moment that it would stop on its parent's death until its
/// program starts and the program's name replaces it: it carries no mark yet, so a later run finds it by this name.
inline constexpr char kStartingName[] = "qob: starting";

/// A run as its programs carry it. Its id and the moment that it started tell it apart only inside its PID namespace.
struct RunMark {
  std::uint64_t pid_namespace = 0;
  pid_t id = 0;
  std::uint64_t started = 0;

  /// "namespace:id:started", as the environment and the records of ended runs hold it.
  [[nodiscard]] std::string text() const;

  friend bool operator==(const RunMark&, const RunMark&) = default;
};

/// Absent for any other text, such as the mark of an older qob, which does not say the run's namespace.
std::optional<RunMark> parse_run_mark(std::string_view text);

/// This run's mark. Absent where /proc shows the processes of another PID namespace than this process's own, since
/// no run could then tell whether this one lives.
const std::optional<RunMark>& this_run_mark();

/// Whether a child was handed this run's mark, for what the run leaves when it ends.
bool this_run_marked_a_child();

/// Called as a child is prepared with this run's mark.
void note_child_marked();

}  // namespace qob::posix
