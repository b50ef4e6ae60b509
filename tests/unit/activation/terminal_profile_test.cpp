#include "activation/terminal_profile.hpp"

#include "activation/profile_guid.hpp"
#include "support/results.hpp"
#include "support/scratch.hpp"

namespace qob {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr std::string_view kSettings = "Packages/Microsoft.WindowsTerminal_8wekyb3d8bbwe/LocalState/settings.json";

// The expected values come from CPython's SipHash-1-3: `hash(text + b"\xff")` with PYTHONHASHSEED=0.
TEST(ProfileGuid, MatchesAnIndependentHash) {
  EXPECT_EQ(generate_profile_guid("qev-orvik-v5.1"), "98bbdeb2-5ea4-4e00-98bb-5ea498bbdeb2");
  EXPECT_EQ(generate_profile_guid("qev-orvik-v5.10"), "3409483a-fa17-4594-b409-fa173409483a");
  EXPECT_EQ(generate_profile_guid(""), "23c53def-6ea5-4040-a3c5-6ea523c53def");
}

class TerminalProfile : public ::testing::Test {
 protected:
  static Result<void> add() { return add_windows_terminal_profile(R"(C:\O'Neil\p.ps1)", "v5.1", "qob.ico"); }

  test::Scratch local_data_;
  test::ScopedVariable variable_{"LOCALAPPDATA", local_data_.path().text()};
};

TEST_F(TerminalProfile, ReplacesItsEarlierEntryAndKeepsTheRest) {
  local_data_.write(kSettings, R"({"zoom": 1.5, "profiles": {"list": [
      {"guid": "{98bbdeb2-5ea4-4e00-98bb-5ea498bbdeb2}"}, {"name": "中", "guid": 7}, null]}, "actions": []})");
  ASSERT_OK(add());
  EXPECT_EQ(local_data_.read(kSettings), R"({
  "actions": [],
  "profiles": {
    "list": [
      {
        "guid": 7,
        "name": "中"
      },
      null,
      {
        "commandline": "powershell.exe -NoExit -ExecutionPolicy Bypass -NoProfile -Command \"& {. 'C:\\\\O''Neil\\\\p.ps1' }\"",
        "guid": "{98bbdeb2-5ea4-4e00-98bb-5ea498bbdeb2}",
        "hidden": false,
        "icon": "qob.ico",
        "name": "QEV-ORVIK v5.1",
        "startingDirectory": "%USERPROFILE%\\Desktop"
      }
    ]
  },
  "zoom": 1.5
})");
}

TEST_F(TerminalProfile, StartsTheListButNeverTheFile) {
  EXPECT_EQ(test::error_of(add()), "Windows Terminal settings.json not found. Is Windows Terminal installed?");
  local_data_.write(kSettings, "{}");
  ASSERT_OK(add());
  EXPECT_THAT(local_data_.read(kSettings), HasSubstr("QEV-ORVIK v5.1"));
}

TEST_F(TerminalProfile, LeavesSettingsThatItDoesNotUnderstand) {
  const std::pair<const char*, const char*> cases[] = {
      {"// note\n{}", "Failed to parse settings.json: "},
      {R"({"profiles": []})", "profiles.list is not an array"},
      {R"({"profiles": {}})", "profiles.list is not an array"},
      {R"({"profiles": {"list": 1}})", "profiles.list is not an array"},
      {"null", "profiles.list is not an array"},
  };
  for (const auto& [settings, error] : cases) {
    local_data_.write(kSettings, settings);
    EXPECT_THAT(test::error_of(add()), StartsWith(error)) << settings;
    EXPECT_EQ(local_data_.read(kSettings), settings);
  }
}

}  // namespace
}  // namespace qob
