#include "registry/orvik_config.hpp"

#include <algorithm>

namespace qob {
namespace {

template <class Entries, class Predicate>
auto* first_entry(Entries& entries, Predicate matches) {
  const auto found = std::ranges::find_if(entries, matches);
  return found == entries.end() ? nullptr : &*found;
}

auto by_id_and_path(const OrvikInstallation& installation) {
  return [&installation](const OrvikInstallation& entry) {
    return entry.id == installation.id && entry.path == installation.path;
  };
}

auto by_id_name_or_path(std::string_view identifier) {
  return [identifier](const OrvikInstallation& entry) {
    return entry.has_id_or_name(identifier) || entry.path == identifier;
  };
}

template <class Predicate>
bool set_first_status(Installations& entries, Predicate matches, InstallationStatus status) {
  auto* entry = first_entry(entries, matches);
  if (entry) {
    entry->status = status;
  }
  return entry != nullptr;
}

/// Leaves `heir` as the only entry at its place, and hands it the selection of any that goes.
void drop_others_at_path(OrvikConfig& config, const OrvikInstallation& heir) {
  Installations kept;
  for (const auto& entry : config.orvik_installed) {
    if (&entry == &heir || !entry.lies_at(heir.path)) {
      kept.push_back(entry);
    } else if (entry.id == config.orvik_selected_id) {
      config.orvik_selected_id = heir.id;
    }
  }
  config.orvik_installed = std::move(kept);
}

}  // namespace

bool OrvikConfig::select_installation(std::string_view identifier) {
  const auto* entry =
      first_entry(orvik_installed, [&](const auto& candidate) { return candidate.matches(identifier); });
  if (entry) {
    orvik_selected_id = entry->id;
  }
  return entry != nullptr;
}

bool OrvikConfig::remove_installation(const OrvikInstallation& installation) {
  const auto entry = std::ranges::find_if(orvik_installed, by_id_and_path(installation));
  if (entry == orvik_installed.end()) {
    return false;
  }
  if (entry->id == orvik_selected_id) {
    orvik_selected_id.clear();
  }
  orvik_installed.erase(entry);
  return true;
}

bool OrvikConfig::mark_installation(const OrvikInstallation& installation, InstallationStatus status) {
  return set_first_status(orvik_installed, by_id_and_path(installation), status);
}

bool OrvikConfig::set_installation_status(std::string_view identifier, InstallationStatus status) {
  return set_first_status(orvik_installed, by_id_name_or_path(identifier), status);
}

bool OrvikConfig::complete_installation(std::string_view identifier, const VersionPaths& paths,
                                        std::string installation_config) {
  auto* entry = first_entry(orvik_installed, by_id_name_or_path(identifier));
  if (!entry) {
    return false;
  }
  entry->activation_script = paths.activation_script.text();
  entry->orvik_tools_path = paths.tool_install_directory.text();
  entry->path = paths.orvik_path.text();
  entry->python = paths.python_path.text();
  entry->installation_config = std::move(installation_config);
  entry->status = InstallationStatus::Finished;
  drop_others_at_path(*this, *entry);
  return true;
}

void OrvikConfig::merge_installations(Installations entries) {
  for (const auto& entry : entries) {
    std::erase_if(orvik_installed, [&](const OrvikInstallation& other) {
      const bool replaced = other.is_same_installation(entry);
      if (replaced && other.id == orvik_selected_id) {
        orvik_selected_id = entry.id;
      }
      return replaced;
    });
  }
  for (auto& entry : entries) {
    if (std::ranges::count(orvik_installed, entry.id, &OrvikInstallation::id) == 0) {
      orvik_installed.push_back(std::move(entry));
    }
  }
}

void OrvikConfig::add_installation(OrvikInstallation installation) {
  drop_others_at_path(*this, orvik_installed.emplace_back(std::move(installation)));
}

const OrvikInstallation* OrvikConfig::selected_installation() const {
  return first_entry(orvik_installed, [this](const auto& entry) { return entry.id == orvik_selected_id; });
}

Installations OrvikConfig::incomplete_installations() const {
  Installations incomplete = orvik_installed;
  std::erase_if(incomplete, [](const auto& entry) { return entry.status == InstallationStatus::Finished; });
  return incomplete;
}

}  // namespace qob
