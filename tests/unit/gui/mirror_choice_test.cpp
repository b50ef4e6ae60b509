#include "gui/mirror_choice.hpp"

#include "support/results.hpp"
#include "support/scratch.hpp"

namespace qob::gui {
namespace {

TEST(MirrorChoice, TheFastestWinsOnlyInAOneClickSetupWithTheDefaultSetting) {
  const test::ScopedVariable mirrors("QOB_TOOLS_MIRRORS", "http://127.0.0.1:1/first,http://127.0.0.1:1/second");
  auto settings = Settings::defaults();
  App app = {.state = AppState(settings)};
  auto& cache = app.state.mirror_latency_entries(MirrorKind::Tools);
  const auto chosen = [&] { return resolve_mirror(app, settings, MirrorKind::Tools); };

  cache.set(std::vector<MirrorLatencyEntry>{{"fastest", 1}, {"slower", 2}});
  EXPECT_EQ(chosen(), "http://127.0.0.1:1/first");

  app.state.is_simple_installation = true;
  EXPECT_EQ(chosen(), "fastest");

  settings.mirror = "the user's";
  EXPECT_EQ(chosen(), "the user's");

  settings = Settings::defaults();
  cache.set(std::vector<MirrorLatencyEntry>());
  EXPECT_EQ(chosen(), "http://127.0.0.1:1/first");
}

}  // namespace
}  // namespace qob::gui
