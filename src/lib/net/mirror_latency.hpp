#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/text.hpp"

namespace qob {

struct MirrorLatencyEntry {
  /// The candidate as it was given.
  std::string url;
  /// In milliseconds; absent when the mirror did not answer.
  std::optional<std::uint32_t> latency;
};

void to_json(nlohmann::ordered_json& json, const MirrorLatencyEntry& entry);

/// One entry for each candidate: the fastest first, the unmeasured last, equals in their given order.
/// The probes run one after another and take at most 3 s each.
std::vector<MirrorLatencyEntry> calculate_mirrors_latency(const Strings& candidates);

}  // namespace qob
