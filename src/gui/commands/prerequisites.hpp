#pragma once

#include <future>
#include <optional>
#include <string>
#include <vector>

#include "gui/app.hpp"

namespace qob::gui {

/// One check of the interpreter, in the user's language.
struct SanityCheckEntry {
  std::string display_name;
  bool passed = false;
  /// What to do about a check that failed.
  std::optional<std::string> hint;
};

/// Checks `python`, by default the one on PATH, and warns the page of each check that fails.
std::vector<SanityCheckEntry> check_python(App& app, const std::optional<std::string>& python = std::nullopt);

// These two install in the background. The future is ready once the page has been sent the outcome, and nobody needs
// to wait for it.

/// Installs the prerequisites that are missing. Absent, after an error for the page, when they cannot be checked.
std::optional<std::future<void>> start_prerequisites_install(App& app);

std::future<void> start_python_install(App& app);

}  // namespace qob::gui
