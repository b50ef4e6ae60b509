/*
 * Wraps each event as one compact JSON object with its name and payload, and hands it to the app's
 * post_to_page. The typed senders only build a payload and go through emit_event.
 */
#include "gui/events.hpp"

#include "base/json.hpp"
#include "base/timestamp.hpp"

namespace qob::gui {
namespace {

// Indexed by the enum's value, so the words must keep the order of MessageLevel: Warning is 1 and
// gives "warning".
constexpr std::string_view kLevelWords[] = {"info", "warning", "error", "success", "debug"};
// In the order of InstallationStage for the same reason: a stage inserted in the enum alone would
// shift the words of those after it.
constexpr std::string_view kStageWords[] = {"checking", "prerequisites", "download", "extract", "tools",
                                            "python",   "configure",     "complete", "error"};

}  // namespace

void emit_event(App& app, std::string_view name, const Json& payload) {
  app.post_to_page(to_compact_json({{"event", name}, {"payload", payload}}));
}

void emit_log_message(App& app, MessageLevel level, std::string_view message) {
  emit_event(app, "log-message",
             {{"level", kLevelWords[static_cast<int>(level)]},
              {"message", printable(shortened(message))},
              {"timestamp", exact_timestamp(std::chrono::system_clock::now())}});
}

void emit_installation_progress(App& app, const InstallationProgressPayload& progress) {
  emit_event(app, "installation-progress",
             {{"stage", kStageWords[static_cast<int>(progress.stage)]},
              {"percentage", progress.percentage},
              {"message", progress.message},
              {"detail", progress.detail},
              {"version", progress.version}});
}

void emit_installation_plan(App& app, const InstallationPlanPayload& plan) {
  // The total is taken from the list itself, so the two cannot disagree.
  emit_event(app, "installation-plan",
             {{"total_versions", plan.versions.size()},
              {"versions", plan.versions},
              {"current_version_index", plan.current_version_index}});
}

}  // namespace qob::gui
