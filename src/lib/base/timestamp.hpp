#pragma once

#include <chrono>
#include <string>

namespace qob {

using Moment = std::chrono::system_clock::time_point;

/// RFC 3339 in UTC with the 0, 3, 6 or 9 digits that state the fraction exactly: "2026-03-07T14:05:09.000250+00:00".
std::string exact_timestamp(Moment moment);

/// RFC 3339 in UTC, cut to the millisecond: "2026-03-07T14:05:09.000Z".
std::string millisecond_timestamp(Moment moment);

}  // namespace qob
