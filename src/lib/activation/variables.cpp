#include "activation/variables.hpp"

#include <algorithm>
#include <ranges>

#include "base/log.hpp"
#include "host/files.hpp"
#include "host/trees.hpp"

namespace qob {
namespace {

/// The version directory with the greatest name, else `tool` itself.
Path find_rom_elf_directory(const Path& tool) {
  const auto entries = list_directory(tool);
  if (!entries && exists(tool)) {
    log::warn("Failed to read the ELF ROM directory {}: {}", tool, entries.error());
    return tool;
  }
  if (entries) {
    for (const auto& entry : std::views::reverse(*entries)) {
      if (const Path version = tool / entry.name; is_directory(version)) {
        log::info("ELF ROM directory found: {}", version);
        return version;
      }
    }
  }
  log::warn("No ELF ROM directories found in {}", tool);
  return tool;
}

Path find_openocd_scripts(const Path& tool) {
  const auto found = find_existing_paths(tool, "scripts");
  if (found.empty()) {
    log::warn("No OpenOCD scripts found in {}", tool);
    return {};
  }
  if (found.size() > 1) {
    log::warn("Multiple OpenOCD scripts found in {}, using the first one", tool);
  }
  return found.front();
}

}  // namespace

Variables build_environment_variables(const Path& tools_path, const Path& orvik_path) {
  return {
      {"ORVIK_TOOLS_PATH", tools_path.text()},
      {"ORVIK_COMPONENT_LOCAL_STORAGE_URL", "file://" + tools_path.text()},
      {"ORVIK_PATH", orvik_path.text()},
      {"QEV_ROM_ELF_DIR", find_rom_elf_directory(tools_path / "qev-rom-elfs").text()},
      {"OPENOCD_SCRIPTS", find_openocd_scripts(tools_path / "openocd-qev10").text()},
  };
}

void merge_variables(Variables& variables, const Variables& additions) {
  for (const auto& [name, value] : additions) {
    const auto known = std::ranges::find(variables, name, &Variables::value_type::first);
    if (known == variables.end()) {
      variables.emplace_back(name, value);
    } else {
      known->second = value;
    }
  }
}

}  // namespace qob
