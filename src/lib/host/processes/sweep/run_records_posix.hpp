#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "host/file.hpp"
#include "host/path.hpp"

// Each run that hands its mark to a child records that it began, and takes the record away as it ends: a later run
// takes only a run with a record for one that was killed. The records are kept where only this user can make or take
// them away, in `<state home>/qob/runs/<boot id>`, so they last as long as the runs that they name can.
namespace qob::posix {

/// A process by its id and the moment that it started, which tell it apart from a later one with the same id.
struct RecordedProcess {
  pid_t id = 0;
  std::uint64_t started = 0;

  friend bool operator==(const RecordedProcess&, const RecordedProcess&) = default;
};

/// What a record holds, a line for each fact: "child ID STARTED" for each child that the run started, which a sweep
/// knows by that even after it dropped the run's mark; and "ended" where the run ended but could not take its record
/// away, so that no sweep takes it for a killed one. Lines that are not understood are passed over.
struct RunRecord {
  std::vector<RecordedProcess> children;
  bool ended = false;
};

RunRecord parse_run_record(std::string_view text);

/// The folder of the records of this boot, held open: every later step goes through it, never by its path again.
class RunRecords {
 public:
  /// Opens the folder below `state_home`, making what is missing when `make` is set (and then dropping the folders of
  /// other boots that nothing was written in since this one began). Fails with the cause where the folder, or one
  /// above it up to `state_home`, is not a folder of this user's that nobody else may write in, or is a link below
  /// `state_home`; with `NotFound` where it is missing. Makes nothing in the home folder of another user.
  static Result<RunRecords> open(const Path& state_home, bool make);

  /// Fails where the record is there already.
  Result<void> add(const std::string& name) const;
  Result<void> remove(const std::string& name) const;
  /// Adds a line to the end of the record, where it is there.
  Result<void> append(const std::string& name, std::string_view line) const;
  [[nodiscard]] bool holds(const std::string& name) const;
  /// What the record says; absent where it is gone or cannot be read.
  [[nodiscard]] std::optional<RunRecord> read(const std::string& name) const;
  [[nodiscard]] Result<std::vector<std::string>> names() const;

 private:
  RunRecords(Path path, File folder) : path_(std::move(path)), folder_(std::move(folder)) {}

  Path path_;
  File folder_;
};

/// Records that this run begins, once, before its first child that carries its mark. Safe in any thread.
void record_that_this_run_begins();

/// Writes in this run's record the child that it has just started with its mark, so that a later run knows the child
/// by its id and start even once it has dropped the mark. Safe in any thread, and quick.
void record_child_of_this_run(pid_t child);

/// Whether this run's record is in place, so that a later run would end what this one left if it died.
bool this_run_is_recorded();

/// Takes this run's record away, once it is sure that nothing that carries the run's mark is its own to end.
void record_that_this_run_ends();

/// This user's records for a sweep, absent where there are none or they cannot be trusted.
std::optional<RunRecords> records_of_this_user();

}  // namespace qob::posix
