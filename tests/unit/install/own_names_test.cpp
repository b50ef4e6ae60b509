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
  // Windows drops the dots and spaces that end a name, whether or not the folder is there.
  EXPECT_TRUE(refused("git.", "2.47", Host::Windows));
  EXPECT_TRUE(refused("Git . ", "2.47", Host::Windows));
  EXPECT_TRUE(refused("dist.", "1", Host::Windows));
  EXPECT_FALSE(refused("git.", "2.47", Host::Linux));
  EXPECT_FALSE(refused("compiler.", "14.2.0 ", Host::Windows));
}

TEST(OwnNames, AToolWhosePathsWouldBeTooLongIsRefusedByItsName) {
  const test::Scratch scratch;
  const VersionPaths paths{.tool_download_directory = scratch / "tools" / "dist" / "v5.4.1",
                           .tool_install_directory = scratch / "tools",
                           .python_venv_path = scratch / "tools" / "python" / "v5.4.1" / "venv"};
  const auto refusal = [&](const std::string& name, const std::string& version, const std::string& url) {
    const auto checked =
        check_tools_keep_clear_of_own_names({{name, {.version = version, .download = {.url = url}}}}, paths);
    return checked ? std::string() : checked.error().message;
  };
  const std::string long_name(300, 'x');
  const std::string refused = "of the catalogue: its files would have paths too long for this system";
  EXPECT_THAT(refusal(long_name, "1.0", "https://example.org/x.tar"),
              testing::AllOf(testing::StartsWith("Refusing the tool xxx"), testing::HasSubstr(refused)));
  EXPECT_THAT(refusal("compiler", long_name, "https://example.org/x.tar"),
              testing::StartsWith("Refusing the tool compiler xxx"));
  EXPECT_THAT(refusal("compiler", "14.2.0", "https://example.org/" + long_name + ".tar"),
              testing::StartsWith("Refusing the tool compiler 14.2.0 " + refused));
  // The lock file beside the version's folder is the longest name that the tool has.
  EXPECT_THAT(refusal("compiler", std::string(250, 'x'), "https://example.org/x.tar"), testing::HasSubstr(refused));
  EXPECT_EQ(refusal("compiler", std::string(200, 'x'), "https://example.org/x.tar"), "");
}

}  // namespace
}  // namespace qob
