#include "gui/commands/installation/online/installer_output.hpp"

#include <gtest/gtest.h>

#include "base/translate.hpp"

namespace qob::gui {
namespace {

const std::string kDate = "2026-03-07 14:05:09 - ";

/// A message of the installer, and what the page is to show for it.
using Lines = std::vector<std::pair<std::string, std::string>>;

std::string summary(const std::optional<InstallerStep>& step) {
  if (!step) {
    return "";
  }
  const auto& [plan, progress] = *step;
  return fmt::format("{}{} {} [{}]", plan ? fmt::format("plan {}, ", plan->current_version_index.value()) : "",
                     progress.percentage, progress.message, progress.version.value_or(""));
}

void expect_steps(const Lines& lines) {
  InstallerOutputState state = {.versions = {"v5.4.1", "v5.3.2"}};
  for (const auto& [message, shown] : lines) {
    EXPECT_EQ(summary(parse_installer_output_line(kDate + "INFO - " + message, state)), shown) << message;
  }
}

TEST(InstallerOutput, TheBarFollowsARunOfTwoVersions) {
  expect_steps({
      {"Decompression completed successfully.", ""},
      {"Running python sanity check", "12 Verifying Python installation... []"},
      {"Cloning QEV-ORVIK", "15 Downloading QEV-ORVIK repository... []"},
      {"Starting submodule update...", "17 Downloading submodules... []"},
      {"✓ Submodule complete: components/radio", "19 Downloading submodules... []"},
      {"Filtered to 3 tools based on user selection for v5.4.1",
       "plan 0, 65 Installing 3 development tools... [v5.4.1]"},
      {"Downloading tools to: /home/me/.vantrel/dist", ""},
      {"waiting for another run of qob, which is installing compiler 14.2.0",
       "65 waiting for another run of qob, which is installing compiler 14.2.0 [v5.4.1]"},
      {"Tool 'compiler' is not installed. Downloading...", "65 Downloading: compiler [v5.4.1]"},
      {"Decompression completed successfully.", "71 Installed tool (1) [v5.4.1]"},
      {"Tool 'debugger' is already installed with the correct version: 16.2.0", "78 Installed tool (2) [v5.4.1]"},
      {"Tool 'qev-ninja' is not installed. Downloading...", "78 Downloading: qev-ninja [v5.4.1]"},
      {"Decompression completed successfully.", "85 Installed tool (3) [v5.4.1]"},
      {"Reusing the existing Python virtual environment; installing only the packages which are missing",
       "90 Setting up Python environment... [v5.4.1]"},
      {"✓ Submodule complete: components/radio", "65 Downloading submodules... [v5.4.1]"},
      {"Filtered to 2 tools based on user selection for v5.3.2",
       "plan 1, 65 Installing 2 development tools... [v5.3.2]"},
      {"Decompression completed successfully.", "75 Installed tool (1) [v5.3.2]"},
      {"Successfully installed ORVIK", "100 QEV-ORVIK installation completed successfully! [v5.3.2]"},
  });
}

TEST(InstallerOutput, ListsInBracketsCountOnlyWhenTheyAreWhole) {
  expect_steps({
      {"Selected orvik version: ]v5.3.2[", ""},
      {R"(Selected orvik version: [ "v5.3.2" ])", "plan 1, 10 Starting QEV-ORVIK v5.3.2 installation [v5.3.2]"},
      {R"(Selected orvik version: ["v9"])", "10 Starting QEV-ORVIK v9 installation [v9]"},
      {"Checking for prerequisites before git clone", "8 Checking prerequisites... [v9]"},
      {"Downloading tools: a, b", ""},
      {"Downloading tool: a", ""},
      {"Filtered to 0 tools based on user selection for v9", "65 Installing 0 development tools... [v9]"},
      {"extracted tool: a", "85 Installed tool (1) [v9]"},
      {"extracted tool: b", "85 Installed tool (2) [v9]"},
      {"Downloading tools: [a, b]", "65 Installing 2 development tools... [v9]"},
      {"Downloading tool:  a ", "65 Downloading: a [v9]"},
  });
}

TEST(InstallerOutput, AWaitAndTheReasonOfAFailureAreShownInThePagesLanguage) {
  InstallerOutputState state;
  set_locale("cn");
  const auto step =
      parse_installer_output_line(kDate + "INFO - waiting for another run of qob, which is downloading a b.zip", state);
  EXPECT_FALSE(parse_installer_output_line("waiting for another run of qob, which is downloading", state));
  EXPECT_FALSE(parse_installer_output_line("Error executing CLI: the mirror is gone", state));
  const auto other_reason = state.failure;
  parse_installer_output_line(
      "Error executing CLI: another run of qob is installing, repairing, renaming or removing "
      "the installation at /q/v5; run again once it has ended",
      state);
  set_locale("en");
  EXPECT_EQ(summary(step), "5 正在等待另一个 qob 运行，它正在下载 a b.zip []");
  EXPECT_EQ(step->progress.stage, InstallationStage::Checking);
  EXPECT_EQ(other_reason, "the mirror is gone");
  EXPECT_EQ(state.failure, "另一个 qob 运行正在安装、修复、重命名或删除位于 /q/v5 的安装；请在它结束后重新运行");
}

TEST(InstallerOutput, OnlyRealErrorsAreShownAsErrors) {
  using enum MessageLevel;
  const std::vector<std::pair<std::string, std::optional<InstallerLogLine>>> errors = {
      {kDate + "INFO - DEBUG - is a folder", InstallerLogLine{Info, "INFO - DEBUG - is a folder"}},
      {kDate + "WARN - slow", InstallerLogLine{Warning, "WARN - slow"}},
      {kDate + "ERROR - broken", InstallerLogLine{Error, "ERROR - broken"}},
      {kDate + "DEBUG - detail", std::nullopt},
      {kDate + "TRACE - detail", std::nullopt},
      {"pip - DEBUG - no record of ours", InstallerLogLine{Error, "pip - DEBUG - no record of ours"}},
  };
  for (const auto& [line, shown] : errors) {
    EXPECT_EQ(log_line_of_errors(line), shown) << line;
  }
  EXPECT_EQ(log_line_of_output("[PASS] pip"), (InstallerLogLine{Info, "[PASS] pip"}));
  EXPECT_EQ(log_line_of_output(kDate + "DEBUG - detail"), std::nullopt);
}

}  // namespace
}  // namespace qob::gui
