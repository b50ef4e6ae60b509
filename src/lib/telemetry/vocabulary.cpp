/*
 * Turns the enumerations into the words that events carry, using the number of each enumerator as
 * an index. Each list here must therefore keep the order of its enumeration in the header, and a
 * new enumerator needs its word at the same position.
 */
#include "telemetry/vocabulary.hpp"

#include <array>

namespace qob {
namespace {

struct KindRow {
  std::string_view word;
  FailureClass implied;
};

// Row n belongs to enumerator n of TelemetryErrorKind: DiskSpace is 9, and row 9 holds
// "disk_space" and Environment. wire_form and implied_class read the same row.
constexpr auto kKinds = std::to_array<KindRow>({
    {"unknown", FailureClass::Unknown},
    {"network", FailureClass::Environment},
    {"filesystem", FailureClass::Installer},
    {"dependency_missing", FailureClass::Environment},
    {"user_cancelled", FailureClass::User},
    {"git", FailureClass::Installer},
    {"python", FailureClass::Environment},
    {"configuration", FailureClass::Installer},
    {"prerequisite_check_failed", FailureClass::Environment},
    {"disk_space", FailureClass::Environment},
    {"permission", FailureClass::Environment},
    {"archive_invalid", FailureClass::Installer},
    {"app_closed", FailureClass::User},
});

// The list ends with the call, but the returned view stays valid because it points at a string
// literal. The value must be a declared enumerator, as the index is not checked.
template <class Enumeration>
std::string_view word_of(Enumeration value, std::initializer_list<std::string_view> words) {
  return words.begin()[static_cast<std::size_t>(value)];
}

}  // namespace

std::string_view wire_form(TelemetryInterface face) {
  return word_of(face, {"gui", "cli"});
}

std::string_view wire_form(TelemetryMode mode) {
  return word_of(mode, {"wizard", "simple", "offline", "fix", "cli"});
}

std::string_view wire_form(Outcome outcome) {
  return word_of(outcome, {"success", "failure"});
}

// Unknown comes last here, at 3, whereas the error kind Unknown is 0. A zeroed FailureClass would
// read "environment".
std::string_view wire_form(FailureClass failure_class) {
  return word_of(failure_class, {"environment", "installer", "user", "unknown"});
}

std::string_view wire_form(FailureStage stage) {
  return word_of(stage, {"checking", "prerequisites", "download", "extract", "tools", "python", "configure"});
}

std::string_view wire_form(TelemetryErrorKind kind) {
  return kKinds[static_cast<std::size_t>(kind)].word;
}

FailureClass implied_class(TelemetryErrorKind kind) {
  return kKinds[static_cast<std::size_t>(kind)].implied;
}

}  // namespace qob
