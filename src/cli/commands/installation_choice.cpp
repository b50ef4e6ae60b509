#include "cli/commands/installation_choice.hpp"

#include "base/translate.hpp"
#include "cli/terminal/output.hpp"
#include "cli/terminal/prompts.hpp"
#include "host/console.hpp"
#include "host/files.hpp"
#include "host/os_error.hpp"
#include "registry/installations_file.hpp"
#include "registry/installed_versions.hpp"

namespace qob::cli {

std::string installation_status_label(InstallationStatus status) {
  return translate(fmt::format("list.status.{}", status_name(status)));
}

Strings format_installation_choice(const Installations& installations) {
  Strings lines;
  for (const auto& installation : installations) {
    lines.push_back(fmt::format("{} [{}]", installation.name, installation_status_label(installation.status)));
  }
  return lines;
}

Strings format_installation_choice_with_path(const Installations& installations) {
  Strings lines;
  for (const auto& entry : installations) {
    lines.push_back(fmt::format("{} ({}) [{}]", entry.name, entry.path, installation_status_label(entry.status)));
  }
  return lines;
}

Result<OrvikInstallation> choose_installation(std::string_view prompt_key, const Installations& installations) {
  QOB_TRY(const auto index, generic_select_index(prompt_key, format_installation_choice(installations)));
  return installations[index];
}

Result<std::optional<OrvikInstallation>> choose_among(std::string_view title, std::string_view prompt_key,
                                                      const Installations& candidates) {
  if (candidates.size() < 2 || !is_terminal(StandardStream::Input) || !is_terminal(StandardStream::Errors)) {
    return std::nullopt;
  }
  print_line(title);
  QOB_TRY(const auto index, generic_select_index(prompt_key, format_installation_choice_with_path(candidates)));
  return candidates[index];
}

void log_no_versions_found(log::Level level) {
  log::write(level, translate("list.no_versions"));
  log::info(translate("cli.hint.custom_json_path"));
}

void log_unreadable_installations(log::Level level, const Error& cause) {
  log_no_versions_found(level);
  log::debug("Error: {}", cause);
}

Result<void> require_installations_file(const std::optional<Path>& file) {
  const Path path = file.value_or(get_default_config_path());
  if (const auto status = file_status(path); !status && status.error().kind == ErrorKind::NotFound) {
    // The text names the place itself.
    return fail(context(
        "{}", translate("cli.installations_file_missing", {{"path", path.text()}}))(os_error(status.error().os_code)));
  }
  return {};
}

Result<Installations> load_installations_to_change(const std::optional<Path>& file) {
  return require_installations_file(file).and_then([&] { return load_installations(file); });
}

}  // namespace qob::cli
