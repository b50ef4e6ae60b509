#include "base/quoting.hpp"
#include "host/files.hpp"
#include "host/system_facts.hpp"
#include "support/results.hpp"
#include "support/scratch.hpp"
#include "system/prerequisites/check.hpp"
#include "system/prerequisites/install.hpp"

namespace qob {
namespace {

/// A PATH that holds nothing but recording stand-ins.
class PackageManager : public testing::Test {
 protected:
  void add_program(std::string_view name, std::string_view ending) {
    const std::string record = fmt::format("echo {} \"$@\" >> {}", name, quote_shell((folder_ / "calls").text()));
    EXPECT_OK(set_mode(folder_.write(name, fmt::format("#!/bin/sh\n{}\n{}\n", record, ending)), 0755));
  }

  Strings calls() const {
    Strings lines = split_lines(folder_.read("calls"));
    const auto through_sudo = std::erase_if(lines, [](const auto& line) { return line.starts_with("sudo "); });
    EXPECT_EQ(through_sudo, is_elevated() ? 0 : lines.size());
    return lines;
  }

  void SetUp() override { add_program("sudo", "exec \"$@\""); }

  const test::Scratch folder_;
  const test::ScopedVariable path_{"PATH", folder_.path().text()};
};

TEST_F(PackageManager, TheFirstOnPathInstallsEachPackageInTurn) {
  add_program("zypper", "");
  add_program("dnf", "");
  EXPECT_EQ(check_prerequisites_with_result()->missing, Strings{"git"});

  EXPECT_OK(install_windows_prerequisites({"git", "python313"}, ""));

  EXPECT_EQ(calls(), (Strings{"dnf install -y git", "dnf install -y python3", "dnf install -y python3-pip"}));
}

TEST_F(PackageManager, ARefusalOrANameLikeAnOptionStopsTheList) {
  const auto error_for = [](const std::string& name) {
    return test::error_of(install_windows_prerequisites({name, "next"}, ""));
  };
  EXPECT_EQ(error_for("git"), "Failed to install git: no supported package manager was found");

  add_program("apt", "[ $3 = loud ] && echo 'E: no such package' >&2; exit 100");
  EXPECT_EQ(error_for("loud"), "Failed to install loud: E: no such package");
  EXPECT_EQ(error_for("quiet"), "Failed to install quiet: exit code 100");
  EXPECT_EQ(error_for("-oAPT::x=y"), "Failed to install -oAPT::x=y: not a valid package name");
  EXPECT_EQ(calls(), (Strings{"apt install -y loud", "apt install -y quiet"}));
}

}  // namespace
}  // namespace qob
