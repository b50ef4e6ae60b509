#include "gui/commands/installation/repair/framework_download.hpp"

#include "base/translate.hpp"
#include "git/clone_framework.hpp"
#include "gui/commands/installation/reporter.hpp"
#include "gui/mirror_choice.hpp"
#include "host/files.hpp"
#include "net/url.hpp"

namespace qob::gui {

Result<void> download_orvik_with_progress(App& app, const Settings& settings, const std::string& version,
                                          const VersionPaths& paths) {
  const Reporter report(app, paths.actual_version);
  const NamedValue name("version", paths.actual_version);
  const NamedValue path("path", paths.orvik_path);
  QOB_CHECK(ensure_path(paths.orvik_path));
  report.progress(Stage::Download, 0, translate("gui.installation.download_starting", {name}),
                  translate("gui.installation.download_preparing"));

  const std::string mirror = resolve_mirror(app, settings, MirrorKind::Orvik);
  report.info(translate("gui.installation.cloning_from_mirror", {name, {"mirror", hide_credentials(mirror)}}));
  const FrameworkCheckout checkout = {.destination = paths.orvik_path,
                                      .repo_stub = settings.repo_stub,
                                      .version = version,
                                      .mirror = mirror,
                                      .recurse_submodules = settings.recurse_submodules.value_or(false)};
  if (const auto cloned = clone_framework_repository(checkout, {}); !cloned) {
    const Error error = {cloned.error().message};
    report.failure(translate("gui.installation.download_failed", {name}), error.message);
    note_failure_of(error, kBlameNetwork, FailureStage::Download, error.message);
    return fail(error);
  }

  report.progress(Stage::Extract, 70, translate("gui.installation.ready_for_tools", {name}),
                  translate("gui.installation.location", {path}));
  report.success(translate("gui.installation.downloaded_successfully", {name, path}));
  return {};
}

}  // namespace qob::gui
