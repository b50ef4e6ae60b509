#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Each program of this run's own work carries the run in its environment, and passes it on to all that it starts: a
// later run ends what this one leaves if it dies together with its keeper.
namespace qob::posix {

/// Not the name that older qob builds gave the mark: they judge a mark without any record of its run, and would take
/// what a run of this one left running on purpose for what a killed run left.
inline constexpr char kRunMark[] = "QOB_WORK_OF_RECORDED_RUN";

/// What the user's own programs carry instead, such as the command of `qob run`, and pass on to theirs: the mark of the
/// run that started them, or 1. No later run takes one of them, or anything below them, for what a run left.
inline constexpr char kUsersOwn[] = "QOB_USERS_OWN";

/// A run as its programs carry it. Its id and the moment that it started tell it apart only inside its PID namespace.
struct RunMark {
  std::uint64_t pid_namespace = 0;
  pid_t id = 0;
  std::uint64_t started = 0;

  /// "namespace:id:started", as the environment and the names of the records of runs hold it.
  [[nodiscard]] std::string text() const;

  friend bool operator==(const RunMark&, const RunMark&) = default;
};

/// Absent for any other text, such as the mark of an older qob, which does not say the run's namespace.
std::optional<RunMark> parse_run_mark(std::string_view text);

/// This run's mark. Absent where /proc shows the processes of another PID namespace than this process's own, since
/// no run could then tell whether this one lives.
const std::optional<RunMark>& this_run_mark();

/// The name of a child of the run's own work from the moment that it would stop on its parent's death until its
/// program starts and the program's name replaces it: it carries no mark of its own yet, so a later run finds it by
/// this name, which only this run's children bear. As long as the system allows, "qob:" and 11 characters.
std::string starting_name_of(const RunMark& run);

}  // namespace qob::posix
