/*
 * Turns one telemetry event into the URL and compact JSON body of a request to the Application
 * Insights track interface. make_envelope reads the endpoint and the key out of a connection
 * string, while properties_of flattens the event into named properties and drops the blank ones.
 * The description of the system is worked out once and shared by the events of the process.
 */
#include "telemetry/envelope.hpp"

#include <map>

#include "base/json.hpp"
#include "base/version.hpp"
#include "host/system_facts.hpp"
#include "net/addresses.hpp"

namespace qob {
namespace {

struct Connection {
  std::string endpoint = addresses::insights_endpoint();
  std::string instrumentation_key;
};

// Unknown names, and segments without "=", which become a pair of empty views, match neither
// branch and are passed over. A repeated name takes its last value:
// "InstrumentationKey=k1;Other=2;InstrumentationKey=k2" gives the key "k2" and leaves the default
// endpoint.
Connection parse_connection(std::string_view text) {
  Connection connection;
  for (const auto& segment : split(text, ";")) {
    const auto [key, value] = split_once(segment, "=").value_or(std::pair<std::string_view, std::string_view>());
    if (key == "IngestionEndpoint") {
      connection.endpoint = value;
    } else if (key == "InstrumentationKey") {
      connection.instrumentation_key = value;
    }
  }
  return connection;
}

Json properties_of(const TelemetryEvent& event) {
  std::map<std::string, Json> sorted = {
      {"appVersion", program_version()},
      {"durationSeconds", event.duration_seconds},
      {"eventName", event.event_name},
      {"featureCount", event.counts.feature_count},
      {"installationIds", event.installation_ids},
      {"interface", wire_form(event.face)},
      {"mode", wire_form(event.mode)},
      {"nonInteractive", event.counts.non_interactive},
      {"outcome", event.outcome ? wire_form(*event.outcome) : ""},
      {"sessionId", event.session_id},
      {"subcommand", event.subcommand},
      {"systemInfo", cached_system_info()},
      {"targetCount", event.counts.target_count},
      {"toolCount", event.counts.tool_count},
      {"usedExistingOrvik", event.counts.used_existing_orvik},
      {"versions", event.versions},
  };
  // These names exist only for a failed event. The map puts them in order among the rest, so
  // "errorHash" falls between "durationSeconds" and "eventName".
  if (const auto& failure = event.failure) {
    sorted["errorHash"] = failure->error_hash;
    sorted["errorKind"] = wire_form(failure->kind);
    sorted["failureClass"] = wire_form(failure->failure_class);
    sorted["failureStage"] = failure->stage ? wire_form(*failure->stage) : "";
    sorted["missingPrerequisites"] = failure->missing_prerequisites;
  }
  // Keeps the rule that absent or empty values are not sent. The "" given above for a missing
  // outcome or stage is there only to be removed here.
  std::erase_if(sorted, [](const auto& property) { return property.second.empty() || property.second == ""; });
  return sorted;
}

std::string system_info_text() {
  const auto or_unknown = [](const std::string& fact) { return fact.empty() ? "Unknown" : fact; };
  // A missing name becomes "windows", while a missing version or kernel becomes "Unknown". With
  // both name and version empty the text starts "OS: windows Unknown |".
  const std::string name = system_name();
  return fmt::format("OS: {} {} | Architecture: {} | Kernel: {}", name.empty() || name == "Unknown" ? "windows" : name,
                     or_unknown(system_version()), machine_architecture(), or_unknown(kernel_version()));
}

}  // namespace

TelemetryEnvelope make_envelope(const TelemetryEvent& event, std::string_view connection_string, Moment now) {
  const Connection connection = parse_connection(connection_string);
  const Json envelope = {
      {"name", "Microsoft.ApplicationInsights.Event"},
      {"time", millisecond_timestamp(now)},
      {"iKey", connection.instrumentation_key},
      {"tags", {{"ai.cloud.role", "desktop-app"}}},
      {"data",
       {{"baseData", {{"name", "qob_event"}, {"properties", properties_of(event)}}}, {"baseType", "EventData"}}},
  };
  // Slashes at the end of the endpoint go first, so that "host/" and "host" both give
  // "host/v2/track".
  return {fmt::format("{}/v2/track", trim_end(connection.endpoint, "/")), to_compact_json(envelope)};
}

std::string cached_system_info() {
  // Initialised on the first call, once even if several threads arrive together; later calls copy
  // the stored text.
  static const std::string text = system_info_text();
  return text;
}

}  // namespace qob
