#include "host/detached_work.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <latch>
#include <memory>
#include <vector>

namespace qob {
namespace {

TEST(DetachedWork, RunsBesideWhatStillRuns) {
  // Each waits for all the others, so none ends unless all run at once, as the window's long commands do.
  constexpr int kCount = 8;
  const auto all_started = std::make_shared<std::latch>(kCount);
  std::vector<std::future<void>> ends;
  for (int started = 0; started < kCount; ++started) {
    auto end = std::make_shared<std::promise<void>>();
    ends.push_back(end->get_future());
    run_detached([all_started, end] {
      all_started->arrive_and_wait();
      end->set_value();
    });
  }
  for (auto& end : ends) {
    ASSERT_EQ(end.wait_for(std::chrono::seconds(30)), std::future_status::ready);
  }
}

}  // namespace
}  // namespace qob
