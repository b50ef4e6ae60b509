#include "host/detached_work.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

namespace qob {
namespace {

/// Where works wait for each other, until a deadline.
class Meeting {
 public:
  explicit Meeting(int expected) : expected_(expected) {}

  /// Whether all the others came too, in time.
  bool attend() {
    std::unique_lock lock(mutex_);
    ++arrived_;
    all_arrived_.notify_all();
    return all_arrived_.wait_until(lock, deadline_, [this] { return arrived_ == expected_; });
  }

 private:
  const int expected_;
  const std::chrono::steady_clock::time_point deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  std::mutex mutex_;
  std::condition_variable all_arrived_;
  int arrived_ = 0;
};

TEST(DetachedWork, RunsBesideWhatStillRuns) {
  // None ends until all have come, which they can only if all run at once, as the window's long commands do.
  constexpr int kCount = 8;
  const auto meeting = std::make_shared<Meeting>(kCount);
  std::vector<std::future<bool>> met;
  for (int started = 0; started < kCount; ++started) {
    auto attended = std::make_shared<std::promise<bool>>();
    met.push_back(attended->get_future());
    run_detached([meeting, attended] { attended->set_value(meeting->attend()); });
  }
  for (auto& each : met) {
    EXPECT_TRUE(each.get());
  }
}

}  // namespace
}  // namespace qob
