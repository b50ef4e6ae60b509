#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "gui/commands/installation/reporter.hpp"

// The reports of an installation from offline archives. Whatever returns an error reports a failure, and returns its
// reply.
namespace qob::gui {

Error report_no_archives(const Reporter& report);
void report_offline_start(const Reporter& report, std::size_t archive_count);
void report_offline_completion(const Reporter& report, std::size_t archive_count);

/// One of `count` things, counted from 0.
struct Position {
  std::size_t index = 0;
  std::size_t count = 1;
};

/// The steps of one version of an archive, in their order.
class OfflineVersionReporter : public Reporter {
 public:
  /// All versions of the archive share the percentages from `base` to `end`.
  OfflineVersionReporter(const Reporter& report, const std::string& version, Position position, std::uint32_t base,
                         std::uint32_t end)
      : Reporter(report.about(version)), name_(version), position_(position), base_(base), end_(end) {}

  void starting() const;
  void copying_tools(const Path& checkout) const;
  void setting_up_tools() const;
  void finalizing() const;
  void configured() const;
  void saving() const;

 private:
  [[nodiscard]] std::uint32_t percentage_at(std::size_t part, std::size_t whole) const;

  std::string name_;
  Position position_;
  std::uint32_t base_;
  std::uint32_t end_;
};

/// The steps of one archive, in their order.
class OfflineArchiveReporter : public Reporter {
 public:
  OfflineArchiveReporter(App& app, Path archive, Position position)
      : Reporter(app), archive_(std::move(archive)), position_(position) {}

  void validating() const;
  [[nodiscard]] Error archive_missing() const;
  void creating_workspace() const;
  void configuring(const Path& workspace) const;
  void using_custom_path(const Path& path) const;
  void extracting() const;
  void extracted() const;
  void installing_prerequisites() const;
  void copying_framework() const;
  void framework_copied() const;
  void installations_directory_created() const;
  [[nodiscard]] OfflineVersionReporter for_version(const std::string& version, Position position) const;
  void processed() const;

 private:
  /// Where a step stands on the bar, which for a single archive is at `alone`.
  [[nodiscard]] std::uint32_t percentage_at(std::uint32_t alone) const;
  /// The text of `key` with the archive's name, path and position.
  [[nodiscard]] std::string about_archive(std::string_view key) const;

  Path archive_;
  Position position_;
};

}  // namespace qob::gui
