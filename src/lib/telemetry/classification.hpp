#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "telemetry/vocabulary.hpp"

namespace qob {

/// 16 hexadecimal digits that stand for a message, so that equal failures can be counted without being read.
std::string error_hash(std::string_view message);

/// A guess from key words.
TelemetryErrorKind classify_error_message(std::string_view message);

/// These two recognise only a full disk and a missing permission.
std::optional<TelemetryErrorKind> classify_io_error(const Error& error);
std::optional<TelemetryErrorKind> environment_error_kind(std::string_view message);

}  // namespace qob
