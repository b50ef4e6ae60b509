#include "base/log.hpp"

#include <fmt/chrono.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/dist_sink.h>

#include <array>
#include <ctime>
#include <mutex>
#include <utility>
#include <vector>

#include "base/text.hpp"

namespace qob::log {
namespace {

constexpr std::array<std::string_view, 5> kLevelNames = {"TRACE", "DEBUG", "INFO", "WARN", "ERROR"};
constexpr std::array kSpdlogLevels = {spdlog::level::trace, spdlog::level::debug, spdlog::level::info,
                                      spdlog::level::warn, spdlog::level::err};

/// Runs under the lock of the distributing sink.
class OutputSink final : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
 public:
  explicit OutputSink(Output output) : output_(std::move(output)) {}

 private:
  void sink_it_(const spdlog::details::log_msg& record) override {
    output_({record.payload.data(), record.payload.size()});
  }
  void flush_() override {}

  Output output_;
};

spdlog::sinks::dist_sink_mt& outputs() {
  // Never destroyed: a thread that is still running may log while the process ends.
  static auto& sinks = *new spdlog::sinks::dist_sink_mt;
  return sinks;
}

thread_local const Diversion* diverted_to = nullptr;

enum class Holding { None, Held, Dropped };

/// What the held threads wrote while other work went first.
struct Held {
  // Recursive, because what is given out on release passes through `defer_while_held` again.
  std::recursive_mutex mutex;
  Holding state = Holding::None;
  std::vector<std::function<void()>> outputs;
};

thread_local bool held_here = false;
/// What the outputs of a record write has passed the hold with the record, and must not take its lock again under
/// theirs.
thread_local bool giving_out = false;

Held& held() {
  // Never destroyed, as the outputs.
  static auto& waiting = *new Held;
  return waiting;
}

void give_to_outputs(Level level, std::string_view message, std::time_t when) {
  // Names and paths come from outside: a record is one line, so that nothing it holds can forge another.
  const std::string line = format_log_line(level, printable(message), when) + '\n';
  giving_out = true;
  outputs().log(spdlog::details::log_msg("", kSpdlogLevels[static_cast<std::size_t>(level)], line));
  giving_out = false;
}

}  // namespace

Diversion::Diversion(Receiver receiver) : receiver_(std::move(receiver)), previous_(std::exchange(diverted_to, this)) {}

Diversion::~Diversion() {
  diverted_to = previous_;
}

void add_output(Level least, Output output) {
  auto sink = std::make_shared<OutputSink>(std::move(output));
  sink->set_level(kSpdlogLevels[static_cast<std::size_t>(least)]);
  outputs().add_sink(std::move(sink));
}

void remove_outputs() {
  outputs().set_sinks({});
}

std::string format_log_line(Level level, std::string_view message, std::time_t when) {
  return fmt::format("{:%Y-%m-%d %H:%M:%S} - {} - {}", fmt::localtime(when),
                     kLevelNames[static_cast<std::size_t>(level)], message);
}

void write(Level level, std::string_view message) {
  if (const Diversion* diversion = diverted_to) {
    diverted_to = diversion->previous_;
    diversion->receiver_(level, message);
    diverted_to = diversion;
    return;
  }
  // A record that waits keeps the time of its event.
  const std::time_t now = std::time(nullptr);
  if (!defer_while_held([level, kept = std::string(message), now] { give_to_outputs(level, kept, now); })) {
    give_to_outputs(level, message, now);
  }
}

void hold_this_thread() {
  Held& waiting = held();
  const std::scoped_lock lock(waiting.mutex);
  waiting.state = Holding::Held;
  held_here = true;
}

void release_held() {
  Held& waiting = held();
  // The others wait meanwhile, so that nothing they write overtakes what they wrote before.
  const std::scoped_lock lock(waiting.mutex);
  waiting.state = Holding::None;
  for (const auto& output : std::exchange(waiting.outputs, {})) {
    output();
  }
}

void drop_held() {
  Held& waiting = held();
  const std::scoped_lock lock(waiting.mutex);
  waiting.state = Holding::Dropped;
  waiting.outputs.clear();
}

bool is_this_thread_held() {
  if (!held_here) {
    return false;
  }
  Held& waiting = held();
  const std::scoped_lock lock(waiting.mutex);
  return waiting.state != Holding::None;
}

void join_held() {
  held_here = true;
}

bool defer_while_held(const std::function<void()>& output) {
  if (!held_here || giving_out) {
    return false;
  }
  Held& waiting = held();
  const std::scoped_lock lock(waiting.mutex);
  if (waiting.state == Holding::None) {
    return false;
  }
  if (waiting.state == Holding::Held) {
    waiting.outputs.push_back(output);
  }
  return true;
}

}  // namespace qob::log
