#include <atomic>
#include <optional>
#include <thread>

#include "host/claims/work_claim.hpp"
#include "host/processes/work_stop.hpp"
#include "support/captured_log.hpp"
#include "support/eventually.hpp"
#include "support/results.hpp"
#include "support/scratch.hpp"
#include "system/prerequisites/install.hpp"

namespace qob {
namespace {

TEST(WindowsPrerequisites, AWaitForAnotherRunsGitOrPythonEndsWithTheWork) {
  // Should the wait go on regardless, what follows it fails at once rather than fetch anything.
  const test::ScopedVariable server("QOB_DOWNLOAD_SERVER", "http://127.0.0.1:1");
  const test::ScopedVariable github("QOB_GITHUB", "http://127.0.0.1:1");
  for (const auto& [name, folder] : {std::pair{"git", "git"}, std::pair{"python313", "python"}}) {
    const test::Scratch tools;
    const test::CapturedLog log;
    const auto stop = WorkStop::inside_current();
    std::optional<Result<void>> outcome;
    std::atomic<bool> ended = false;
    // Joined once the other run's claim has ended, however the test ends.
    std::jthread waiting;
    const auto other = WorkClaim::take(tools / folder, ClaimKind::Prerequisite, {}, {});
    ASSERT_OK(other);
    waiting = std::jthread([&] {
      const WorkingUnder under(stop);
      outcome = install_windows_prerequisites({name}, tools.path());
      ended = true;
    });
    ASSERT_TRUE(test::eventually(
        [&] { return log.text().find("which is installing " + std::string(name)) != std::string::npos; }));
    stop->call_off();
    ASSERT_TRUE(test::eventually([&] { return ended.load(); })) << name;
    EXPECT_FALSE(*outcome) << name;
  }
}

}  // namespace
}  // namespace qob
