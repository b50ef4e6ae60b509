#pragma once

#include <string>

#include "gui/commands/installation/reporter.hpp"
#include "registry/installation.hpp"

namespace qob::gui {

void report_repair_requested(const Reporter& report, const std::string& id);
/// This and the other functions that return an error report a failure, and return its reply.
Error report_installation_not_found(const Reporter& report, const std::string& id);

/// The steps of a repair whose installation was found, in their order.
class RepairReporter {
 public:
  RepairReporter(App& app, const OrvikInstallation& installation)
      : report_(app, installation.name), name_(installation.name), path_(installation.path) {}

  void preparing() const;
  void reinstalling() const;
  void using_checkout(const Path& checkout) const;
  [[nodiscard]] Error reinstall_failed(const Error& error) const;
  void saving() const;
  [[nodiscard]] Error save_failed(const Error& error) const;
  /// `directory` is that of the installations file.
  void completed(const Path& directory) const;

 private:
  Reporter report_;
  std::string name_;
  std::string path_;
};

}  // namespace qob::gui
