#pragma once

#include <string_view>

// The closed lists of words from which events are made. No free text ever leaves the machine.
namespace qob {

enum class TelemetryInterface { Gui, Cli };
enum class TelemetryMode { Wizard, Simple, Offline, Fix, Cli };
enum class Outcome { Success, Failure };
enum class FailureClass { Environment, Installer, User, Unknown };
enum class FailureStage { Checking, Prerequisites, Download, Extract, Tools, Python, Configure };

enum class TelemetryErrorKind {
  Unknown,
  Network,
  Filesystem,
  DependencyMissing,
  UserCancelled,
  Git,
  Python,
  Configuration,
  PrerequisiteCheckFailed,
  DiskSpace,
  Permission,
  ArchiveInvalid,
  AppClosed,
};

/// The word that an event carries: "disk_space".
std::string_view wire_form(TelemetryInterface face);
std::string_view wire_form(TelemetryMode mode);
std::string_view wire_form(Outcome outcome);
std::string_view wire_form(FailureClass failure_class);
std::string_view wire_form(FailureStage stage);
std::string_view wire_form(TelemetryErrorKind kind);

/// Whom a failure is put down to when nobody noted better.
FailureClass implied_class(TelemetryErrorKind kind);

}  // namespace qob
