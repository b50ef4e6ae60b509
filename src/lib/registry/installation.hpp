#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "base/json_reader.hpp"

namespace qob {

/// Every status but `Finished` counts as incomplete. `Failed` is read, but never written.
enum class InstallationStatus { InProgress, Failed, Finished, BeingRepaired, Broken };

/// The status as the installations file spells it: "in_progress".
std::string_view status_name(InstallationStatus status);

/// One entry of the installations file.
struct OrvikInstallation {
  std::optional<std::string> activation_script;
  std::string id;
  /// The tool install directory.
  std::string orvik_tools_path;
  /// Need not be unique, and says nothing of the version: users rename installations.
  std::string name;
  /// The framework checkout.
  std::string path;
  std::optional<std::string> python;
  /// The binary copy of the settings that the installation was made with; see registry/stored_settings.hpp.
  std::optional<std::string> installation_config;
  InstallationStatus status = InstallationStatus::Finished;

  [[nodiscard]] bool has_id_or_name(std::string_view identifier) const;
  /// Whether `directory` names the place of the checkout, however either is spelled (`is_same_place`), whether it
  /// exists or not.
  [[nodiscard]] bool lies_at(std::string_view directory) const;
  /// Either of the two.
  [[nodiscard]] bool matches(std::string_view identifier) const;
  /// By path, name and tools path, whatever the ids.
  [[nodiscard]] bool is_same_installation(const OrvikInstallation& other) const;

  friend bool operator==(const OrvikInstallation&, const OrvikInstallation&) = default;
};

JsonRead read_json(const JsonNode& node, OrvikInstallation& installation);
/// The form of the installations file, which leaves absent members out.
void to_json(nlohmann::ordered_json& json, const OrvikInstallation& installation);

}  // namespace qob
