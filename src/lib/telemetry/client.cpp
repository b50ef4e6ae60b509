#include "telemetry/client.hpp"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "host/environment.hpp"
#include "net/addresses.hpp"
#include "net/http.hpp"
#include "telemetry/envelope.hpp"

namespace qob {
namespace {

constexpr std::chrono::seconds kRequestLimit(5);

std::atomic<bool> switched_on = true;

void post_envelope(const TelemetryEnvelope& envelope) {
  fetch_head({.url = envelope.url,
              .method = HttpMethod::Post,
              .headers = {"Content-Type: application/x-json-stream"},
              .body = envelope.body,
              .time_limit = kRequestLimit,
              .only_own_login = true});
}

/// Sends in parallel on threads that, once started, wait for the next send instead of ending. The process ends soon
/// after a flush, and under Wine a thread that is still ending as its process ends brings the process down.
class Senders {
 public:
  void send(TelemetryEnvelope envelope) {
    const std::scoped_lock lock(mutex_);
    waiting_.push_back(std::move(envelope));
    ++unsent_;
    if (waiting_.size() > idle_) {
      std::thread([this] { work(); }).detach();
    } else {
      work_arrived_.notify_one();
    }
  }

  void wait_until_sent(std::chrono::milliseconds budget) {
    std::unique_lock lock(mutex_);
    sent_.wait_for(lock, budget, [this] { return unsent_ == 0; });
  }

 private:
  [[noreturn]] void work() {
    std::unique_lock lock(mutex_);
    while (true) {
      ++idle_;
      work_arrived_.wait(lock, [this] { return !waiting_.empty(); });
      --idle_;
      const auto envelope = std::move(waiting_.front());
      waiting_.pop_front();
      lock.unlock();
      post_envelope(envelope);
      lock.lock();
      --unsent_;
      sent_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable work_arrived_;
  std::condition_variable sent_;
  std::deque<TelemetryEnvelope> waiting_;
  std::size_t idle_ = 0;
  int unsent_ = 0;
};

Senders& senders() {
  // Never destroyed: its threads outlive every flush, and a send may finish while the process ends.
  static auto& senders = *new Senders;
  return senders;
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
  senders().send(make_envelope(event, connection, std::chrono::system_clock::now()));
}

void flush_telemetry(std::chrono::milliseconds budget) {
  senders().wait_until_sent(budget);
}

}  // namespace qob
