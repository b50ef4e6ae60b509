#include "base/json.hpp"
#include "base/log.hpp"
#include "base/translate.hpp"
#include "gui/commands/command_table.hpp"
#include "gui/events.hpp"
#include "gui/mirror_choice.hpp"
#include "net/url.hpp"

namespace qob::gui {
namespace {

struct Mirror {
  MirrorKind kind;
  /// What the log calls it.
  std::string_view label;
  std::string_view updated_key;
};

constexpr Mirror kOrvik = {MirrorKind::Orvik, "ORVIK", "gui.settings.orvik_mirror_updated"};
constexpr Mirror kTools = {MirrorKind::Tools, "tools", "gui.settings.tools_mirror_updated"};
constexpr Mirror kPyPi = {MirrorKind::PyPi, "pypi", "gui.settings.pypi_mirror_updated"};

struct MirrorOffer {
  /// The known mirrors, behind the selected one when that is none of them.
  Strings candidates;
  std::string selected;
};

MirrorOffer mirror_offer(const App& app, MirrorKind kind) {
  const auto& setting = mirror_setting(kind);
  const auto selected = (app.state.clone_settings().*setting.field).value_or("");
  auto candidates = setting.candidates();
  if (!selected.empty() && !contains(candidates, selected)) {
    candidates.insert(candidates.begin(), selected);
  }
  return {.candidates = candidates, .selected = selected};
}

/// Each mirror as the page shows it: with its login hidden, as in the log.
Json shown_mirrors(const Strings& mirrors) {
  auto shown = Json::object();
  for (const auto& mirror : mirrors) {
    shown[mirror] = hide_credentials(mirror);
  }
  return shown;
}

template <const Mirror& kMirror>
Json get_urls(App& app) {
  const auto offer = mirror_offer(app, kMirror.kind);
  return {{"mirrors", offer.candidates}, {"selected", offer.selected}, {"shown", shown_mirrors(offer.candidates)}};
}

template <const Mirror& kMirror>
Json get_latency_entries(App& app) {
  const auto entries = calculate_mirrors_latency(mirror_offer(app, kMirror.kind).candidates);
  app.state.mirror_latency_entries(kMirror.kind).set(entries);
  return {{"entries", entries}};
}

template <const Mirror& kMirror>
Result<void> set_mirror(App& app, const std::string& url) {
  QOB_CHECK(check_address(url));
  log::info("Setting {} mirror: {}", kMirror.label, hide_credentials(url));
  app.state.update_settings([&](Settings& settings) { settings.*mirror_setting(kMirror.kind).field = url; });
  emit_log_message(app, MessageLevel::Info, translate(kMirror.updated_key));
  return {};
}

}  // namespace

DesktopCommands mirror_commands() {
  return {
      long_command("get_orvik_mirror_urls", get_urls<kOrvik>),
      long_command("get_tools_mirror_urls", get_urls<kTools>),
      long_command("get_pypi_mirror_urls", get_urls<kPyPi>),
      long_command("get_orvik_mirror_latency_entries", get_latency_entries<kOrvik>),
      long_command("get_tools_mirror_latency_entries", get_latency_entries<kTools>),
      long_command("get_pypi_mirror_latency_entries", get_latency_entries<kPyPi>),
      long_command("set_orvik_mirror", set_mirror<kOrvik>, {"mirror"}),
      long_command("set_tools_mirror", set_mirror<kTools>, {"mirror"}),
      long_command("set_pypi_mirror", set_mirror<kPyPi>, {"mirror"}),
  };
}

}  // namespace qob::gui
