#include "telemetry/install_session.hpp"

#include "base/uuid.hpp"

namespace qob {
namespace {

constexpr const char* kSessionVariable = "QOB_TELEMETRY_SESSION";
constexpr const char* kInterfaceVariable = "QOB_TELEMETRY_INTERFACE";
constexpr const char* kModeVariable = "QOB_TELEMETRY_MODE";

/// The candidate that the variable names, else `Cli`.
template <class Enumeration>
Enumeration named_by(const char* variable, std::initializer_list<Enumeration> candidates) {
  const auto word = environment_variable(variable);
  const auto found = std::ranges::find_if(candidates, [&](Enumeration value) { return word == wire_form(value); });
  return found == candidates.end() ? Enumeration::Cli : *found;
}

}  // namespace

InstallSession new_install_session(TelemetryInterface face, TelemetryMode mode, Strings versions,
                                   Strings installation_ids) {
  return {"qob-" + random_uuid_digits(), face, mode, std::move(versions), std::move(installation_ids)};
}

Variables session_variables(const InstallSession& session) {
  return {{kSessionVariable, session.session_id},
          {kInterfaceVariable, std::string(wire_form(session.face))},
          {kModeVariable, std::string(wire_form(session.mode))}};
}

std::optional<InstallSession> install_session_from_env() {
  const std::string id = environment_variable(kSessionVariable).value_or("");
  if (id.empty() || !is_valid_utf8(id)) {
    return std::nullopt;
  }
  using enum TelemetryMode;
  return InstallSession{id, named_by(kInterfaceVariable, {TelemetryInterface::Gui}),
                        named_by(kModeVariable, {Wizard, Simple, Offline, Fix})};
}

std::optional<InstallSession> take_install_session_from_env() {
  auto session = install_session_from_env();
  for (const auto* variable : {kSessionVariable, kInterfaceVariable, kModeVariable}) {
    remove_environment_variable(variable);
  }
  return session;
}

}  // namespace qob
