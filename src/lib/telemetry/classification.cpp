/*
 * Sorts failures into telemetry error kinds, either from the words of a message or from the fields
 * of an `Error`, and shortens messages to a hash. The text rules form an ordered table in which
 * the first match wins; `environment_error_kind` runs the same table and keeps just two of its
 * answers.
 */
#include "telemetry/classification.hpp"

#include "base/sha256.hpp"
#include "base/text.hpp"

namespace qob {
namespace {

using Kind = TelemetryErrorKind;

constexpr std::size_t kHashDigits = 16;
constexpr int kPosixNoSpace = 28;
constexpr int kWindowsDiskFull = 112;

// A code counts only when no further digit follows, so for code 5 the text "os error 53" leaves
// "3" and the search goes on behind it, while "os error 5)" matches.
bool contains_os_error_code(std::string_view text, int code) {
  const std::string needle = fmt::format("os error {}", code);
  while (const auto halves = split_once(text, needle)) {
    text = halves->second;
    if (text.empty() || !is_digit(text.front())) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::string error_hash(std::string_view message) {
  return sha256_hex(message).substr(0, kHashDigits);
}

TelemetryErrorKind classify_error_message(std::string_view message) {
  // The text is lowered once, so the key words below have to be in lower case.
  const std::string text = to_lower(message);
  const auto says = [&](auto... words) { return (contains(text, words) || ...); };
  const auto has_code = [&](auto... codes) { return (contains_os_error_code(text, codes) || ...); };

  // Collected events are compared over time, so the order of the rules must not change.
  const std::pair<bool, Kind> rules[] = {
      {says("prerequisite", "dependency"), Kind::DependencyMissing},
      {says("no space", "enospc", "write to disk") || has_code(kPosixNoSpace, kWindowsDiskFull), Kind::DiskSpace},
      {says("disk") && says("full", "space"), Kind::DiskSpace},
      {says("permission denied", "permission error", "access is denied", "access denied"), Kind::Permission},
      {says("eacces", "not permitted") || has_code(13, 5), Kind::Permission},
      {says("python", "venv", "pip"), Kind::Python},
      {says("git"), Kind::Git},
      {says("timeout", "dns", "connection", "network", "tls", "http") || has_code(53, 67, 1231, 1232), Kind::Network},
      {says("cancel", "abort"), Kind::UserCancelled},
      {says("os error", "io error", "not found"), Kind::Filesystem},
      {says("config", "invalid", "parse"), Kind::Configuration},
  };
  // A message can fit several rules: "git: connection timeout" fits both Git and Network and
  // becomes Git, whose rule stands earlier.
  for (const auto& [matches, kind] : rules) {
    if (matches) {
      return kind;
    }
  }
  return Kind::Unknown;
}

std::optional<TelemetryErrorKind> classify_io_error(const Error& error) {
  if (error.kind == ErrorKind::PermissionDenied) {
    return Kind::Permission;
  }
  // Both systems' codes are compared whatever the host is, as a fallback for errors whose kind is
  // not `StorageFull`.
  if (error.kind == ErrorKind::StorageFull || error.os_code == kPosixNoSpace || error.os_code == kWindowsDiskFull) {
    return Kind::DiskSpace;
  }
  return std::nullopt;
}

std::optional<TelemetryErrorKind> environment_error_kind(std::string_view message) {
  const Kind kind = classify_error_message(message);
  // "git: permission denied" gives Permission, but "git failed" gives nothing, although the table
  // calls it Git.
  return kind == Kind::DiskSpace || kind == Kind::Permission ? std::optional(kind) : std::nullopt;
}

}  // namespace qob
