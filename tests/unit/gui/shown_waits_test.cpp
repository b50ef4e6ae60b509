#include "gui/commands/installation/shown_waits.hpp"

#include <gtest/gtest.h>

#include "base/json.hpp"
#include "base/translate.hpp"

namespace qob::gui {
namespace {

TEST(ShownWaits, AWaitOfTheThreadIsShownInTheWindowsLanguageWhereItsBarWasUntilItsWorkGoesOn) {
  Strings shown;
  App app = {
      .state = AppState({}), .post_to_page = [&](const std::string& message) {
        const Json event = parse_json(message).value()["payload"];
        shown.push_back(fmt::format("{} {} {} | {}", event["stage"].get<std::string>(), event["percentage"].dump(),
                                    event.value("message", ""), event.value("detail", "")));
      }};
  const Reporter report(app, "v5.4.1");
  report.progress(Stage::Python, 90, "Setting up Python", "Installing");
  set_locale("cn");
  {
    const ShownWaits waits{Reporter(app)};
    log::info(translate("python.waiting_for_environment", {{"path", "/t/venv"}}));
    log::info("Creating the environment");
    log::info(translate("installations.claimed", {{"path", "/q/v5"}}));
  }
  log::info(translate("python.waiting_for_environment", {{"path", "/t/venv"}}));
  set_locale("en");

  EXPECT_EQ(shown, (Strings{
                       "python 90 Setting up Python | Installing",
                       "python 90 正在等待另一个 qob 运行，它正在处理位于 /t/venv 的 Python 环境 | ",
                       "python 90 Setting up Python | Installing",
                   }));
}

}  // namespace
}  // namespace qob::gui
