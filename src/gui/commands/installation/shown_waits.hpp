#pragma once

#include "base/log.hpp"
#include "gui/commands/installation/reporter.hpp"

namespace qob::gui {

/// While it lives, what this thread says in the log of waiting for another run of qob is shown on the page as the
/// installation's activity too, and what the thread showed before comes back once its work goes on. For work that the
/// window does in its own process, whose log speaks the window's language; the installer child's lines are read
/// apart.
class ShownWaits {
 public:
  explicit ShownWaits(Reporter report);

 private:
  void pass_on(log::Level level, std::string_view message);

  Reporter report_;
  bool waiting_ = false;
  log::Diversion diversion_;
};

}  // namespace qob::gui
