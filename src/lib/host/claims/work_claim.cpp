#include "host/claims/work_claim.hpp"

#include <fmt/format.h>

#include <chrono>
#include <string_view>
#include <thread>
#include <utility>

#include "base/translate.hpp"
#include "host/files.hpp"

namespace qob {
namespace {

/// A run that waits for another's tool can spare the moment; a stop is seen as soon.
constexpr std::chrono::milliseconds kWaitingPause{50};

/// Another run can take an empty folder away only between two claims of its places, so it seldom goes twice.
constexpr int kMostFolderMakings = 10;

std::string_view kind_name(ClaimKind kind) {
  switch (kind) {
    case ClaimKind::Tool: return "tool";
    case ClaimKind::Download: return "download";
    case ClaimKind::Prerequisite: return "prerequisite";
    case ClaimKind::Environment: return "environment";
    case ClaimKind::Installation: return "installation";
    case ClaimKind::Entry: return "entry";
  }
  return "claim";
}

}  // namespace

Path WorkClaim::lock_file(const Path& place, ClaimKind kind) {
  // The kind comes last, so that no name of a place makes the lock of another kind's.
  return place.parent() / fmt::format(".{}.{}.lock", place.name(), kind_name(kind));
}

Result<std::optional<WorkClaim>> WorkClaim::try_take(const Path& place, ClaimKind kind) {
  return try_take_lock(lock_file(place, kind));
}

Result<WorkClaim> WorkClaim::take(const Path& place, ClaimKind kind, const std::function<void()>& on_wait,
                                  const std::stop_token& stop) {
  const Path lock = lock_file(place, kind);
  for (bool told = false;; told = true) {
    QOB_TRY(auto claim, try_take_lock(lock));
    if (claim) {
      return std::move(*claim);
    }
    if (!told && on_wait) {
      on_wait();
    }
    std::this_thread::sleep_for(kWaitingPause);
    if (stop.stop_requested()) {
      return fail(translate("claims.stopped_waiting"));
    }
  }
}

Result<WorkClaim> WorkClaim::take_remaking_folder(const Path& place, ClaimKind kind,
                                                  const std::function<void()>& on_wait, const std::stop_token& stop) {
  bool told = false;
  const auto tell_once = [&] {
    if (!std::exchange(told, true) && on_wait) {
      on_wait();
    }
  };
  for (int made = 1;; ++made) {
    QOB_CHECK(ensure_path(place.parent()));
    auto claim = take(place, kind, tell_once, stop);
    if (claim || claim.error().kind != ErrorKind::NotFound || is_directory(place.parent()) ||
        made == kMostFolderMakings) {
      return claim;
    }
  }
}

WorkClaim::WorkClaim(Path lock, File handle)
    : lock_(std::move(lock)),
      handle_(std::move(handle)),
      // An interrupt ends the process with its locks, but leaves their files.
      at_interrupt_([lock = lock_] { remove_lock_file(lock); }, CleanupAt::EveryEnd) {}

WorkClaim::WorkClaim(WorkClaim&& other) noexcept
    : lock_(std::exchange(other.lock_, {})),
      handle_(std::move(other.handle_)),
      at_interrupt_(std::move(other.at_interrupt_)) {}

WorkClaim& WorkClaim::operator=(WorkClaim&& other) noexcept {
  WorkClaim taken(std::move(other));
  std::swap(lock_, taken.lock_);
  std::swap(handle_, taken.handle_);
  std::swap(at_interrupt_, taken.at_interrupt_);
  return *this;
}

WorkClaim::~WorkClaim() {
  if (!lock_.empty()) {
    // The lock file goes either here or in the clean-ups of an interrupt, never in neither.
    const UninterruptedStep step;
    at_interrupt_ = InterruptCleanup();
    // Before the lock ends, so that no other takes a file that is going.
    remove_lock_file(lock_);
  }
}

}  // namespace qob
