#include "cli/wizard/questions/features.hpp"

#include "base/log.hpp"
#include "base/translate.hpp"
#include "catalogue/features.hpp"
#include "cli/terminal/output.hpp"
#include "cli/wizard/questions/checklist.hpp"
#include "cli/wizard/questions/question_rule.hpp"
#include "net/url.hpp"

namespace qob::cli {
namespace {

/// All that an offline archive offers: the requirements of every feature in one file.
constexpr const char* kMergedFeature = "merged";

Strings keep_listed(Strings offered, const Strings& listed) {
  std::erase_if(offered, [&](const std::string& name) { return !contains(listed, name); });
  return offered;
}

Result<Strings> ask_features(const std::vector<FeatureInfo>& features) {
  if (features.empty()) {
    return fail("No features available for selection");
  }
  std::vector<bool> required;
  required.reserve(features.size());
  for (const auto& feature : features) {
    required.push_back(!feature.optional);
  }
  QOB_TRY(auto names, ask_checklist("Select QEV-ORVIK features to install (Space to toggle, Enter to confirm)",
                                    features, required));
  if (names.empty()) {
    return fail("No features selected. At least one feature must be selected.");
  }
  return names;
}

Result<Strings> select_features(const Settings& settings, const std::string& version) {
  const auto listed = settings.features_for_version(version);
  if (settings.use_local_archive) {
    return keep_listed({kMergedFeature}, listed.value_or(Strings()));
  }
  const auto url = get_requirements_json_url(settings.repo_stub, version, settings.orvik_mirror);
  log::debug("repo url: {} ", hide_credentials(url));
  const auto catalogue = fetch_requirements_metadata(url);
  if (!catalogue) {
    log::warn("{}: {}. {}", translate("wizard.requirements.read_failure"), catalogue.error(),
              translate("wizard.features.selection_unavailable"));
    return listed.value_or(Strings());
  }
  if (listed) {
    return keep_listed(names_of(catalogue->features), *listed);
  }
  if (is_interactive(settings)) {
    return ask_features(catalogue->features);
  }
  print_line("Non-interactive mode: selecting all required features by default");
  return names_of(required_features(*catalogue));
}

}  // namespace

Result<Strings> choose_features(Settings& settings, const std::string& version) {
  QOB_TRY(auto names, select_features(settings, version));
  log::debug("{}: {}", translate("wizard.features.selected"), join(names, ", "));
  set_list_for_version(settings.orvik_features_per_version, version, names);
  return names;
}

}  // namespace qob::cli
