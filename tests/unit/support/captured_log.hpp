#pragma once

#include <string>

#include "base/log.hpp"

namespace qob::test {

/// Collects every log line until the end of the scope.
class CapturedLog {
 public:
  CapturedLog() {
    log::add_output(log::Level::Trace, [this](std::string_view line) { text_ += line; });
  }
  CapturedLog(const CapturedLog&) = delete;
  CapturedLog& operator=(const CapturedLog&) = delete;
  ~CapturedLog() { log::remove_outputs(); }

  [[nodiscard]] const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace qob::test
