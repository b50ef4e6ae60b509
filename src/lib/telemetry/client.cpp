/*
 * Posts telemetry events from detached work and counts those still under way. `send_event` raises
 * the count and `post_envelope` lowers it once the request has ended, so that `flush_telemetry`
 * can wait for zero. The on/off switch is read when an event is sent; turning it off does not call
 * back sends that have begun.
 */
#include "telemetry/client.hpp"

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "host/detached_work.hpp"
#include "host/environment.hpp"
#include "net/addresses.hpp"
#include "net/http.hpp"
#include "telemetry/envelope.hpp"

namespace qob {
namespace {

constexpr std::chrono::seconds kRequestLimit(5);

std::atomic<bool> switched_on = true;

class InFlightSends {
 public:
  void add(int change) {
    const std::scoped_lock lock(mutex_);
    count_ += change;
    changed_.notify_all();
  }

  // Returns at once when nothing is running, and gives up silently when the budget runs out.
  void wait_for_none(std::chrono::milliseconds budget) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, budget, [this] { return count_ == 0; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int count_ = 0;
};

InFlightSends& in_flight_sends() {
  // Never destroyed: a send that outlasts the flush may finish while the process ends.
  static auto& sends = *new InFlightSends;
  return sends;
}

void post_envelope(const TelemetryEnvelope& envelope) {
  fetch_head({.url = envelope.url,
              .method = HttpMethod::Post,
              .headers = {"Content-Type: application/x-json-stream"},
              .body = envelope.body,
              .time_limit = kRequestLimit,
              .only_own_login = true});
  // Reached after a failed request too, as its result is ignored; without it a flush would use up
  // its whole budget.
  in_flight_sends().add(-1);
}

}  // namespace

bool opted_out_by_environment() {
  const auto value = environment_variable("QOB_DO_NOT_TRACK");
  return value == "true" || value == "1";
}

void set_telemetry_enabled(bool enabled) {
  switched_on = enabled;
}

bool telemetry_enabled() {
  return switched_on;
}

void send_event(const TelemetryEvent& event) {
  const std::string connection = addresses::insights_connection();
  if (!telemetry_enabled() || connection.empty()) {
    return;
  }
  // Counted before the work starts, or a flush right after this call could see zero and miss the
  // send.
  in_flight_sends().add(1);
  // The envelope is built here in the capture, so it carries the time of the call and `event` need
  // not outlive it.
  run_detached(
      [envelope = make_envelope(event, connection, std::chrono::system_clock::now())] { post_envelope(envelope); });
}

void flush_telemetry(std::chrono::milliseconds budget) {
  in_flight_sends().wait_for_none(budget);
}

}  // namespace qob
