#pragma once

#include <string>

namespace qob {

/// The present moment in UTC, to the millisecond and without a zone: "2026-03-07T14:05:09.123".
std::string utc_timestamp();

}  // namespace qob
