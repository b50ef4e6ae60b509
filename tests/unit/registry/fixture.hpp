/*
 * Gives the registry tests a scratch folder with an installations file in it, and settings that
 * install two versions below that folder. A test records entries, runs the code under test on
 * `file`, and compares what is then on disk through the one-line listing.
 */
#pragma once

#include <string>

#include "registry/install_entries.hpp"
#include "registry/installations_file.hpp"
#include "support/results.hpp"
#include "support/scratch.hpp"

namespace qob::test {

inline constexpr std::string_view kEmptyCatalogue = R"({"tools": [], "version": 2})";

/// An installations file in a scratch folder, and settings that install there.
class RegistryTest : public testing::Test {
 protected:
  /// An entry whose checkout, which is not created, is "<id>/qev-orvik".
  [[nodiscard]] OrvikInstallation entry(const std::string& id, const std::string& name) const {
    // An id may hold slashes: "base/5.2" gives the path "base/5.2/qev-orvik", which is where the
    // settings below install 5.2. Tests use this to put an entry at the place of a coming
    // installation.
    return {.id = id,
            .orvik_tools_path = (scratch / "tools").text(),
            .name = name,
            .path = (scratch / (id + "/qev-orvik")).text()};
  }

  void record(Installations entries, std::string selected = "") const {
    ASSERT_OK(OrvikConfig{"git", std::move(entries), std::move(selected)}.to_file(file));
  }

  // Reads the disk at each call, so a test sees what was saved and not what it holds in memory.
  [[nodiscard]] OrvikConfig recorded() const { return OrvikConfig::from_file(file).value(); }

  /// Each entry as "name:status", the selected one with a star.
  [[nodiscard]] std::string listing() const {
    const OrvikConfig config = recorded();
    Strings lines;
    for (const auto& entry : config.orvik_installed) {
      lines.push_back(fmt::format("{}:{}{}", entry.name, status_name(entry.status),
                                  entry.id == config.orvik_selected_id ? "*" : ""));
    }
    return join(lines, " ");
  }

  // Has to stay the first member: `file` and `settings` are initialised from it, in the order of
  // declaration.
  Scratch scratch;
  Path file = scratch / "registry/qob_orvik.json";
  Settings settings{.path = scratch / "base",
                    .qev_orvik_json_path = file.parent().text(),
                    .tool_download_folder_name = "dist",
                    .tool_install_folder_name = "tools",
                    .orvik_versions = Strings{"5.1", "5.2"},
                    .activation_script_path_override = (scratch / "scripts").text()};
};

}  // namespace qob::test
