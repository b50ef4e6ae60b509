#include "base/log.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "support/captured_log.hpp"

namespace qob {
namespace {

/// A thread whose output waits: it writes "ahead 1", and "ahead 2" once `go_on` is called.
class WorkAhead {
 public:
  WorkAhead()
      : thread_([this] {
          log::hold_this_thread();
          log::info("ahead 1");
          EXPECT_TRUE(log::defer_while_held([] { log::info("not a record, but it keeps its place"); }));
          written_.set_value();
          go_on_.get_future().wait();
          log::info("ahead 2");
        }) {
    written_.get_future().wait();
  }
  void go_on() {
    go_on_.set_value();
    thread_.join();
  }

 private:
  std::promise<void> written_;
  std::promise<void> go_on_;
  std::jthread thread_;
};

TEST(HeldRecords, WaitForTheirReleaseAndKeepTheirOrder) {
  const test::CapturedLog captured;
  WorkAhead ahead;
  log::info("checked");
  log::release_held();
  ahead.go_on();

  const auto& text = captured.text();
  const auto at = [&](std::string_view line) { return text.find(line); };
  EXPECT_LT(at("checked"), at("ahead 1"));
  EXPECT_LT(at("ahead 1"), at("not a record"));
  EXPECT_LT(at("not a record"), at("ahead 2"));
  EXPECT_NE(at("ahead 2"), std::string::npos);
}

TEST(HeldRecords, ThatAreDroppedNeverAppearNorDoesWhatFollowsThem) {
  const test::CapturedLog captured;
  WorkAhead ahead;
  log::drop_held();
  log::info("checks failed");
  ahead.go_on();

  EXPECT_NE(captured.text().find("checks failed"), std::string::npos);
  EXPECT_EQ(captured.text().find("ahead"), std::string::npos);
  EXPECT_EQ(captured.text().find("not a record"), std::string::npos);
}

TEST(HeldRecords, KeepTheTimeOfTheirEvent) {
  const test::CapturedLog captured;
  std::string before;
  std::string after;
  {
    std::promise<void> written;
    std::jthread ahead([&] {
      log::hold_this_thread();
      before = log::format_log_line(log::Level::Info, "").substr(0, 19);
      log::info("ahead");
      after = log::format_log_line(log::Level::Info, "").substr(0, 19);
      written.set_value();
    });
    written.get_future().wait();
  }
  // The stamp has seconds: a record given out with the time of its release would show a later one.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  log::release_held();

  const auto& text = captured.text();
  EXPECT_TRUE(text.find(before + " - INFO - ahead") != std::string::npos ||
              text.find(after + " - INFO - ahead") != std::string::npos)
      << text;
}

}  // namespace
}  // namespace qob
