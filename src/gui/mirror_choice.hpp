#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "gui/app.hpp"

namespace qob::gui {

/// Where a kind of mirror is set, and which mirrors there are to choose from.
struct MirrorSetting {
  std::string_view key;
  std::optional<std::string> Settings::*field;
  Strings (*candidates)();
};

const MirrorSetting& mirror_setting(MirrorKind kind);

/// The base address for downloads of this process: the setting, or the fastest mirror when a one-click set-up runs
/// with the default. That one comes from the page's measurement, else it is measured now.
std::string resolve_mirror(App& app, const Settings& settings, MirrorKind kind);

}  // namespace qob::gui
