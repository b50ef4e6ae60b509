#include "cli/wizard/questions/paths.hpp"

#include "base/log.hpp"
#include "cli/terminal/prompts.hpp"
#include "cli/wizard/questions/question_rule.hpp"
#include "host/path_forms.hpp"

namespace qob::cli {

void ask_installation_path(Settings& settings) {
  if (!should_ask(settings, "path", settings.path)) {
    return;
  }
  const auto answer = generic_input("wizard.installation_path.prompt", "wizard.installation_path.unselected",
                                    settings.path.value_or(Path()).text())
                          .and_then(make_absolute_path);
  if (!answer) {
    log::error("Error: {}", answer.error());
  } else if (*answer != settings.path) {
    settings.path = *answer;
    settings.path_is_framework_directory = false;
  }
}

Result<Path> get_tools_json_path(Settings& settings, const Path& checkout) {
  if (!settings.tools_json_file) {
    const std::string usual = *Settings::defaults().tools_json_file;
    QOB_TRY(settings.tools_json_file,
            settings.wizard_all_questions == true
                ? generic_input("wizard.tools_json.prompt", "wizard.tools_json.prompt.failure", usual)
                : usual);
  }
  return checkout / *settings.tools_json_file;
}

}  // namespace qob::cli
