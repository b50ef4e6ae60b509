/*
 * Holds the data of one telemetry event as plain aggregates, from its name and session to its
 * counts and its failure.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/text.hpp"
#include "telemetry/vocabulary.hpp"

namespace qob {

// Optional, so that a count of 0 or an answer of false can be told from one that nobody supplied.
struct InstallCounts {
  std::optional<std::uint64_t> feature_count;
  std::optional<std::uint64_t> tool_count;
  std::optional<std::uint64_t> target_count;
  std::optional<bool> non_interactive;
  std::optional<bool> used_existing_orvik;
};

/// All that is told of a failure.
struct NotedFailure {
  // failure_notes.cpp fills these fields by position, so their order matters there.
  TelemetryErrorKind kind = TelemetryErrorKind::Unknown;
  FailureClass failure_class = FailureClass::Unknown;
  std::optional<FailureStage> stage;
  std::string error_hash;
  Strings missing_prerequisites;
};

/// What is absent or empty is not sent.
struct TelemetryEvent {
  // Designated initialisers in reports.cpp must follow this order of declaration.
  std::string event_name;
  TelemetryInterface face = TelemetryInterface::Cli;
  TelemetryMode mode = TelemetryMode::Cli;
  std::optional<Outcome> outcome;
  std::string session_id;
  Strings installation_ids;
  Strings versions;
  std::optional<double> duration_seconds;
  std::optional<NotedFailure> failure;
  InstallCounts counts;
  std::string subcommand;
};

}  // namespace qob
