/*
 * Writes moments as UTC text in two precisions. Both functions start from the same text with nine
 * fraction digits and cut its end.
 */
#include "base/timestamp.hpp"

#include <fmt/chrono.h>

namespace qob {
namespace {

std::string to_the_nanosecond(Moment moment) {
  // Rounds down, also before 1970, so the fraction is not negative: a quarter of a second before
  // the epoch is second -1 and 750000000 nanoseconds.
  const auto second = std::chrono::floor<std::chrono::seconds>(moment);
  return fmt::format("{:%Y-%m-%dT%H:%M:%S}.{:09}", fmt::gmtime(std::chrono::system_clock::to_time_t(second)),
                     std::chrono::nanoseconds(moment - second).count());
}

}  // namespace

std::string exact_timestamp(Moment moment) {
  std::string text = to_the_nanosecond(moment);
  // ".000250000" becomes ".000250". A fraction of zero loses all nine digits, and the point then
  // stops the loop before it reaches the seconds.
  while (text.ends_with("000")) {
    text.resize(text.size() - 3);
  }
  if (text.ends_with('.')) {
    text.pop_back();
  }
  return text + "+00:00";
}

std::string millisecond_timestamp(Moment moment) {
  const std::string text = to_the_nanosecond(moment);
  // Drops six of the nine digits without rounding, so ".999999999" becomes ".999Z".
  return text.substr(0, text.size() - 6) + "Z";
}

}  // namespace qob
