/*
 * Keeps at most one failure note per slot until the report of an outcome takes it. Noting,
 * clearing and taking all choose their slot through slot_of_this_thread, under one mutex: the slot
 * of the process, or that of the innermost FailureNotesAside on the calling thread. A private slot
 * reaches the process's only through hand_over.
 */
#include "telemetry/failure_notes.hpp"

#include <mutex>

#include "base/log.hpp"
#include "telemetry/classification.hpp"

namespace qob {
namespace {

std::mutex slot_mutex;
std::optional<NotedFailure> noted_failure;

/// "DiskSpace" for "disk_space".
template <class Enumeration>
std::string log_form(Enumeration value) {
  std::string shown;
  for (const auto& word : split(wire_form(value), "_")) {
    shown += to_upper(word.substr(0, 1)) + word.substr(1);
  }
  return shown;
}

thread_local FailureNotesAside* aside = nullptr;

/// Called under `slot_mutex`.
std::optional<NotedFailure>& slot_of_this_thread() {
  return aside ? aside->slot(noted_failure) : noted_failure;
}

// std::unique drops only equal neighbours, hence the sort before it: git, node, git becomes git,
// node.
Strings sort_missing_prerequisites(Strings names) {
  std::ranges::sort(names);
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

}  // namespace

// Asides on a thread form a stack through previous_, so they must end in reverse order and on the
// thread that made them.
FailureNotesAside::FailureNotesAside() : previous_(std::exchange(aside, this)) {}

FailureNotesAside::~FailureNotesAside() {
  aside = previous_;
}

std::optional<NotedFailure>& FailureNotesAside::slot(const std::optional<NotedFailure>& process_slot) {
  // The copy is made at first use, not at construction, so it holds whatever the process had noted
  // by then.
  if (!touched_) {
    note_ = process_slot;
    touched_ = true;
  }
  return note_;
}

void FailureNotesAside::hand_over() const {
  const std::scoped_lock lock(slot_mutex);
  // An untouched aside must not wipe the process's note, but one that was touched and cleared does
  // empty it.
  if (touched_) {
    noted_failure = note_;
  }
}

void note_failure(TelemetryErrorKind kind, FailureClass failure_class, std::optional<FailureStage> stage,
                  std::string_view message, Strings missing_prerequisites) {
  log::debug("Telemetry failure noted: kind={} class={} stage={}", log_form(kind), log_form(failure_class),
             stage ? "Some(" + log_form(*stage) + ")" : "None");
  const std::scoped_lock lock(slot_mutex);
  slot_of_this_thread() = {kind, failure_class, stage, error_hash(message),
                           sort_missing_prerequisites(std::move(missing_prerequisites))};
}

void note_failure_if_unset(TelemetryErrorKind kind, FailureClass failure_class, std::optional<FailureStage> stage,
                           std::string_view message) {
  const std::scoped_lock lock(slot_mutex);
  // Test and write share one lock, so no other note can slip in between. In an aside, a note
  // copied from the process counts as set.
  if (auto& slot = slot_of_this_thread(); !slot) {
    slot = {kind, failure_class, stage, error_hash(message)};
  }
}

void clear_noted_failure() {
  take_noted_failure();
}

std::optional<NotedFailure> take_noted_failure() {
  const std::scoped_lock lock(slot_mutex);
  return std::exchange(slot_of_this_thread(), std::nullopt);
}

}  // namespace qob
