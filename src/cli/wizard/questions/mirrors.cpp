#include "cli/wizard/questions/mirrors.hpp"

#include "base/log.hpp"
#include "cli/terminal/prompts.hpp"
#include "cli/wizard/questions/question_rule.hpp"
#include "net/addresses.hpp"
#include "net/mirror_latency.hpp"
#include "net/url.hpp"

namespace qob::cli {
namespace {

struct MirrorKind {
  std::string_view field_name;
  std::optional<std::string> Settings::*field;
  /// Never an empty list.
  Strings (*candidates)();
  std::string_view prompt_key;
  std::string_view label;
};

constexpr MirrorKind kMirrorKinds[] = {
    {"orvik_mirror", &Settings::orvik_mirror, addresses::orvik_mirrors, "wizard.orvik.mirror", "ORVIK"},
    {"mirror", &Settings::mirror, addresses::tools_mirrors, "wizard.tools.mirror", "Tools"},
    {"pypi_mirror", &Settings::pypi_mirror, addresses::pypi_mirrors, "wizard.pypi.mirror", "PyPI"},
};

Strings format_mirror_choices(const std::vector<MirrorLatencyEntry>& mirrors) {
  Strings lines;
  for (const auto& [url, latency] : mirrors) {
    lines.push_back(hide_credentials(url) + (latency ? fmt::format(" ({} ms)", *latency) : " (timeout)"));
  }
  return lines;
}

Result<std::string> ask_mirror(const MirrorKind& kind) {
  const auto mirrors = calculate_mirrors_latency(kind.candidates());
  QOB_TRY(const auto chosen, generic_select_index(kind.prompt_key, format_mirror_choices(mirrors)));
  return mirrors[chosen].url;
}

void take_fastest_mirror(const MirrorKind& kind, std::optional<std::string>& mirror) {
  if (const auto fastest = calculate_mirrors_latency(kind.candidates()).front(); fastest.latency) {
    log::info("Selected {} mirror: {}", kind.label, hide_credentials(fastest.url));
    log::debug("Selected {} mirror latency: {} ms", kind.label, *fastest.latency);
    mirror = fastest.url;
  }
}

}  // namespace

Result<void> choose_mirrors(Settings& settings) {
  for (const auto& kind : kMirrorKinds) {
    auto& mirror = settings.*kind.field;
    if (should_ask(settings, kind.field_name, mirror)) {
      QOB_TRY(mirror, ask_mirror(kind));
    } else if (is_open(settings, kind.field_name, mirror) && !settings.config_file) {
      take_fastest_mirror(kind, mirror);
    }
  }
  return {};
}

}  // namespace qob::cli
