#include "system/python/environment_claim.hpp"

#include <atomic>
#include <optional>
#include <thread>

#include "host/files.hpp"
#include "host/processes/work_stop.hpp"
#include "support/captured_log.hpp"
#include "support/eventually.hpp"
#include "support/results.hpp"
#include "support/scratch.hpp"

namespace qob {
namespace {

constexpr std::string_view kWaiting = "which is working on the Python environment at ";

/// A run that makes its claim, under a stop of its own, while the test plays the other run.
struct Waiter {
  std::shared_ptr<WorkStop> stop = WorkStop::inside_current();
  std::optional<EnvironmentClaim> claim;
  std::atomic<bool> ended = false;
  std::jthread thread;

  explicit Waiter(const Path& venv)
      : thread([this, venv] {
          const WorkingUnder under(stop);
          claim.emplace(venv);
          ended = true;
        }) {}
};

TEST(EnvironmentClaim, ARunWaitsForAnotherSaysSoOnceAndTakesWhatItLeft) {
  const test::Scratch scratch;
  const Path venv = scratch / "python/v5.4.1/venv";
  const test::CapturedLog log;
  std::optional<Waiter> second;
  auto first = std::optional(EnvironmentClaim(venv));
  ASSERT_OK(first->held());

  second.emplace(venv);
  ASSERT_TRUE(test::eventually([&] { return log.text().find(kWaiting) != std::string::npos; }));
  EXPECT_FALSE(second->ended);
  ASSERT_OK(create_directories(venv));
  first.reset();

  ASSERT_TRUE(test::eventually([&] { return second->ended.load(); }));
  ASSERT_OK(second->claim->held());
  // What the first made stays when the second takes its own work back.
  second->claim->take_back();
  EXPECT_TRUE(exists(venv));
  EXPECT_EQ(log.text().find(kWaiting), log.text().rfind(kWaiting));
}

TEST(EnvironmentClaim, AWaitEndsWhenTheWorkIsCalledOff) {
  const test::Scratch scratch;
  const Path venv = scratch / "python/v5.4.1/venv";
  const test::CapturedLog log;
  std::optional<Waiter> second;
  const EnvironmentClaim first(venv);
  ASSERT_OK(first.held());

  second.emplace(venv);
  ASSERT_TRUE(test::eventually([&] { return log.text().find(kWaiting) != std::string::npos; }));
  second->stop->call_off();
  ASSERT_TRUE(test::eventually([&] { return second->ended.load(); }));
  EXPECT_FALSE(second->claim->held());
}

}  // namespace
}  // namespace qob
