#include "install/tools/own_names.hpp"

#include "support/results.hpp"
#include "support/scratch.hpp"

namespace qob {
namespace {

TEST(OwnNames, NoToolTakesOrHoldsWhatQobKeepsInTheToolsFolder) {
  const test::Scratch scratch;
  const Path tools = scratch / "tools";
  const VersionPaths paths{.tool_download_directory = tools / "dist" / "v5.4.1",
                           .tool_install_directory = tools,
                           .python_venv_path = tools / "python" / "v5.4.1" / "venv"};
  const auto refused = [&](const std::string& name, const std::string& version, Host host) {
    const auto checked = check_tools_keep_clear_of_own_names({{name, {.version = version}}}, paths, host);
    if (!checked) {
      EXPECT_THAT(checked.error().message, testing::StartsWith(fmt::format("Refusing the tool {} {}", name, version)));
    }
    return !checked;
  };
  EXPECT_TRUE(refused(".compiler-14.2.0.tool.lock", "14.2.0", Host::Linux));
  EXPECT_TRUE(refused("compiler", ".qob-0123456789", Host::Linux));
  EXPECT_TRUE(refused("python", "3.13", Host::Linux));
  EXPECT_FALSE(refused("Python", "3.13", Host::Linux));
  EXPECT_TRUE(refused("Python", "3.13", Host::Windows));
  EXPECT_FALSE(refused("git", "2.47", Host::Linux));
  EXPECT_TRUE(refused("GIT", "2.47", Host::Windows));
  EXPECT_TRUE(refused("dist", "1", Host::Linux));
  EXPECT_TRUE(refused("qob_orvik.json", "1", Host::Linux));
  EXPECT_FALSE(refused("compiler", "14.2.0", Host::Windows));
  EXPECT_FALSE(refused("pythonic", "1.qob", Host::Linux));
}

}  // namespace
}  // namespace qob
