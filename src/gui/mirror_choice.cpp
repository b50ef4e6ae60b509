/*
 * Chooses the download address for a kind of mirror. A table ties each kind to its settings key,
 * field and candidates, and resolve_mirror takes either the configured address or the first entry
 * of a latency list.
 */
#include "gui/mirror_choice.hpp"

#include "base/log.hpp"
#include "net/addresses.hpp"
#include "net/url.hpp"

namespace qob::gui {

const MirrorSetting& mirror_setting(MirrorKind kind) {
  // Indexed by the value of MirrorKind, so the rows must keep that enum's order.
  static constexpr MirrorSetting kSettings[] = {
      {"orvik_mirror", &Settings::orvik_mirror, addresses::orvik_mirrors},
      {"mirror", &Settings::mirror, addresses::tools_mirrors},
      {"pypi_mirror", &Settings::pypi_mirror, addresses::pypi_mirrors},
  };
  return kSettings[static_cast<int>(kind)];
}

std::string resolve_mirror(App& app, const Settings& settings, MirrorKind kind) {
  const auto& [key, field, candidates] = mirror_setting(kind);
  auto configured = (settings.*field).value_or("");
  // Both must hold for a measured mirror: a simple installation and an untouched setting.
  // Otherwise the configured address wins, and is empty when unset.
  if (!app.state.is_simple_installation || !settings.is_default(key)) {
    log::info("Not simple installation or user-overridden setting, using mirror: {} for {}",
              hide_credentials(configured), key);
    return configured;
  }
  const auto cached = app.state.mirror_latency_entries(kind).get();
  // A cached list that is empty still counts as a measurement: it is not repeated, and the
  // configured address is used.
  const auto entries = cached ? *cached : calculate_mirrors_latency(candidates());
  const auto* source = cached ? "cached" : "calculated";
  if (entries.empty()) {
    log::info("No {} mirror found for {}, using fallback: {}", source, key, hide_credentials(configured));
    return configured;
  }
  log::info("Using {} mirror: {} for {}", source, hide_credentials(entries.front().url), key);
  return entries.front().url;
}

}  // namespace qob::gui
