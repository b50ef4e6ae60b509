#pragma once

#include <optional>

#include "host/environment.hpp"
#include "host/path.hpp"
#include "host/processes/interrupt.hpp"

// A settings file that one qob writes for another that it starts. The one that wrote it may be gone by the time the
// other ends, so the file goes with the one that was given it.
namespace qob {

/// For a program that installs from `file`: the variable through which the file becomes its own.
Variables settings_file_handover(const Path& file);

/// Removes the file that was handed over, and its folder once that is empty, when it goes or when the process is
/// interrupted. Holds none when nothing was handed over.
class HandedOverSettingsFile {
 public:
  explicit HandedOverSettingsFile(std::optional<Path> file);
  HandedOverSettingsFile(const HandedOverSettingsFile&) = delete;
  HandedOverSettingsFile& operator=(const HandedOverSettingsFile&) = delete;
  ~HandedOverSettingsFile();

 private:
  std::optional<Path> file_;
  InterruptCleanup cleanup_;
};

/// Takes the file that the starting program handed over, and removes the variable from the environment, so that no
/// program started from here takes the file for its own.
HandedOverSettingsFile take_handed_over_settings_file();

}  // namespace qob
