/*
 * Ranks mirrors by how fast they answer. A first pass probes the candidates one after another with
 * HEAD; if one fails, its times are discarded and a second pass probes them all with GET. There a
 * failure leaves the entry without a latency instead of ending the pass.
 */
#include "net/mirror_latency.hpp"

#include <limits>

#include "base/json.hpp"
#include "base/log.hpp"
#include "net/http.hpp"
#include "net/url.hpp"

namespace qob {
namespace {

using Entries = std::vector<MirrorLatencyEntry>;

constexpr std::chrono::seconds kProbeLimit{3};
constexpr int kProbeRedirects = 5;

/// The milliseconds until the head of a successful response, on a connection of its own.
Result<std::uint32_t> probe(HttpMethod method, const std::string& origin) {
  using namespace std::chrono;
  // The time covers the look-up of the name, connecting, the TLS handshake and any redirects, up
  // to the head.
  const auto start = steady_clock::now();
  QOB_TRY(const auto head, fetch_head({.url = origin,
                                       .method = method,
                                       .time_limit = kProbeLimit,
                                       .max_redirects = kProbeRedirects,
                                       .reuse_connection = false}));
  // `fetch_head` treats no status as an error, so a quick 404 would otherwise count as a fast
  // mirror.
  if (!head.success()) {
    return fail("{}", head.status);
  }
  return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

/// Gives up at the first failure: times taken with HEAD and with GET cannot be compared.
Result<Entries> measure_with_head(const Strings& candidates) {
  Entries entries;
  for (const auto& candidate : candidates) {
    const auto shown = hide_credentials(candidate);
    // The probe goes to the origin, while the entry keeps the candidate as it was given.
    const auto origin = get_base_url(candidate);
    if (!origin) {
      return fail("Invalid base URL: {}", shown);
    }
    const auto latency = probe(HttpMethod::Head, *origin);
    if (!latency) {
      return fail("Mirror ping failed with HEAD for {}", shown);
    }
    log::debug("Mirror score: {} -> {}", shown, *latency);
    entries.push_back({.url = candidate, .latency = *latency});
  }
  return entries;
}

std::optional<std::uint32_t> latency_with_get(const std::string& candidate) {
  const auto origin = get_base_url(candidate);
  if (!origin) {
    return std::nullopt;
  }
  const auto latency = probe(HttpMethod::Get, *origin);
  if (!latency) {
    log::warn("Mirror ping failed for {}: {}", *origin, latency.error());
    return std::nullopt;
  }
  return *latency;
}

Entries measure_with_get(const Strings& candidates) {
  Entries entries;
  for (const auto& candidate : candidates) {
    const auto latency = latency_with_get(candidate);
    if (latency) {
      log::debug("Mirror get score: {} -> {}", hide_credentials(candidate), *latency);
    } else {
      log::debug("Unable to measure get latency for {}: {}s", hide_credentials(candidate), kProbeLimit.count());
    }
    // A mirror that did not answer stays in the list, so the result has as many entries as there
    // were candidates.
    entries.push_back({.url = candidate, .latency = latency});
  }
  return entries;
}

}  // namespace

void to_json(Json& json, const MirrorLatencyEntry& entry) {
  json = {{"url", entry.url}, {"latency", entry.latency}};
}

Entries calculate_mirrors_latency(const Strings& candidates) {
  log::info("Starting mirror latency checks ({} candidates)...", candidates.size());
  auto entries = measure_with_head(candidates);
  if (!entries) {
    log::warn(entries.error().message);
    // Replaces the error with a list, so that `*entries` is valid below in either case.
    entries = measure_with_get(candidates);
  }
  // A missing latency sorts as the largest number, hence last, and equal ones keep their given
  // order: 80, none, 35 becomes 35, 80, none.
  std::ranges::stable_sort(*entries, {}, [](const MirrorLatencyEntry& entry) {
    return entry.latency.value_or(std::numeric_limits<std::uint32_t>::max());
  });
  return *entries;
}

}  // namespace qob
