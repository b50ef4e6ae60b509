#pragma once

#include <fmt/format.h>

#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "base/text.hpp"

namespace qob::log {

enum class Level { Trace, Debug, Info, Warn, Error };

/// Receives one whole line, its line feed included. Calls to one output never overlap.
using Output = std::function<void(std::string_view line)>;

/// From now on `output` gets the records of `least` and above. Until there is an output, records are dropped.
void add_output(Level least, Output output);
void remove_outputs();

/// "2026-03-07 14:05:09 - INFO - message", in local time, at `when` (now by default).
std::string format_log_line(Level level, std::string_view message, std::time_t when = std::time(nullptr));

/// The record shows `message` as `printable` does.
void write(Level level, std::string_view message);

/// While it lives, the records that its thread writes go to `receiver` and not to the outputs. Those that
/// `receiver` writes itself go where they went before.
class Diversion {
 public:
  using Receiver = std::function<void(Level level, std::string_view message)>;

  explicit Diversion(Receiver receiver);
  Diversion(const Diversion&) = delete;
  Diversion& operator=(const Diversion&) = delete;
  ~Diversion();

 private:
  friend void write(Level level, std::string_view message);

  Receiver receiver_;
  const Diversion* previous_;
};

/// From now on whatever this thread writes waits, records and other output alike, in its order: its work runs ahead
/// of steps that the user is to see first.
void hold_this_thread();
/// Gives out what waits, in its order, and lets the held threads write at once from then on.
void release_held();
/// Drops what waits, and whatever the held threads write from then on: the work that ran ahead is not to be seen.
void drop_held();
/// Whether what this thread writes waits or is dropped.
bool is_this_thread_held();
/// Makes this thread's output wait, or be dropped, with that of the held threads: for a thread that draws for one.
void join_held();
/// Runs `output` now, or keeps it in its place among the waiting records; false when it is to run now. A dropped
/// `output` never runs.
bool defer_while_held(const std::function<void()>& output);

/// A value as a record shows it: a number as it is, anything else as text, `shortened`. A record is read, and a value
/// of megabytes would only bury the others.
template <class Value>
auto as_shown(const Value& value) {
  if constexpr (std::is_arithmetic_v<Value>) {
    return value;
  } else {
    return shortened(fmt::format("{}", value));
  }
}

/// Takes a format with its arguments, or one ready message, which counts as one value. Only numbers take a format
/// specification.
template <Level kLevel>
struct Writer {
  template <class First, class... Rest>
  void operator()(fmt::format_string<First, Rest...> format, const First& first, const Rest&... rest) const {
    const auto shown = std::make_tuple(as_shown(first), as_shown(rest)...);
    write(kLevel, std::apply(
                      [&](const auto&... values) {
                        return fmt::vformat(fmt::string_view(format), fmt::make_format_args(values...));
                      },
                      shown));
  }
  void operator()(std::string_view message) const { write(kLevel, shortened(message)); }
};

inline constexpr Writer<Level::Trace> trace;
inline constexpr Writer<Level::Debug> debug;
inline constexpr Writer<Level::Info> info;
inline constexpr Writer<Level::Warn> warn;
inline constexpr Writer<Level::Error> error;

}  // namespace qob::log
