#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "gui/commands/installation/reporter.hpp"
#include "net/download_progress.hpp"

namespace qob::gui {

/// Shows the tools of one version on the bar, which they share equally between 65 and 89 percent.
class ToolSetupReporter {
 public:
  ToolSetupReporter(Reporter report, std::size_t tool_count) : report_(std::move(report)), tool_count_(tool_count) {}

  /// Takes the messages of `download_and_extract_tools`.
  void report_tool_setup_progress(const DownloadProgress& message);
  /// After the last tool. Says nothing when there was none.
  void report_all_installed() const;

 private:
  void started(const std::string& url);
  void received(std::uint64_t bytes, std::uint64_t total);
  void downloaded() const;
  void verified() const;
  void found_installed(const std::string& url);
  void extracted();
  void failed(const std::string& error) const;

  void turn_to(const std::string& url);
  /// `ahead` is how far the bar is past the tools that are done.
  void progress(std::uint32_t ahead, std::string_view message_key, std::string detail) const;
  /// The text of `key` with the tool's name, its number and the number of all.
  [[nodiscard]] std::string about_tool(std::string_view key) const;

  Reporter report_;
  std::size_t tool_count_;
  std::uint32_t completed_ = 0;
  std::string current_tool_;
  std::uint32_t current_number_ = 0;
  std::optional<std::uint64_t> download_percentage_;
};

}  // namespace qob::gui
