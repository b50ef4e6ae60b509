/*
 * Gives an installation the identity that its events share, and carries it from a parent to an
 * installer child in three environment variables. session_variables produces them, and
 * install_session_from_env reads them back in the child. The interface and the mode are kept in a
 * static at first use, which has to happen before take_install_session_from_env removes the
 * variables.
 */
#include "telemetry/install_session.hpp"

#include "base/uuid.hpp"

namespace qob {
namespace {

constexpr const char* kSessionVariable = "QOB_TELEMETRY_SESSION";
constexpr const char* kInterfaceVariable = "QOB_TELEMETRY_INTERFACE";
constexpr const char* kModeVariable = "QOB_TELEMETRY_MODE";

/// The candidate that the variable names, if any.
template <class Enumeration>
std::optional<Enumeration> named_by(const char* variable, std::initializer_list<Enumeration> candidates) {
  const auto word = environment_variable(variable);
  // An unset variable is an empty optional and equals no word, so it gives the same result as an
  // unknown word: no candidate.
  const auto found = std::ranges::find_if(candidates, [&](Enumeration value) { return word == wire_form(value); });
  return found == candidates.end() ? std::nullopt : std::optional(*found);
}

struct NamedKind {
  TelemetryInterface face;
  std::optional<TelemetryMode> mode;
};

/// As the process found them: taking the session removes the variables, and an installation started afterwards still
/// reports what they named.
const NamedKind& kind_named_at_start() {
  using enum TelemetryMode;
  // Anything but "gui" means Cli. The mode "cli" is not among the candidates, so it leaves the
  // mode empty and the caller's fallback decides.
  static const NamedKind kind{named_by(kInterfaceVariable, {TelemetryInterface::Gui}).value_or(TelemetryInterface::Cli),
                              named_by(kModeVariable, {Wizard, Simple, Offline, Fix})};
  return kind;
}

}  // namespace

InstallSession new_install_session(TelemetryInterface face, TelemetryMode mode, Strings versions,
                                   Strings installation_ids) {
  // started_at keeps its default, the moment of this call, from which the duration is later
  // measured.
  return {"qob-" + random_uuid_digits(), face, mode, std::move(versions), std::move(installation_ids)};
}

InstallSession new_install_session_from_env(TelemetryMode mode, Strings versions, Strings installation_ids) {
  const auto& named = kind_named_at_start();
  return new_install_session(named.face, named.mode.value_or(mode), std::move(versions), std::move(installation_ids));
}

Variables session_variables(const InstallSession& session) {
  return {{kSessionVariable, session.session_id},
          {kInterfaceVariable, std::string(wire_form(session.face))},
          {kModeVariable, std::string(wire_form(session.mode))}};
}

std::optional<InstallSession> install_session_from_env() {
  const std::string id = environment_variable(kSessionVariable).value_or("");
  // The id becomes part of a JSON body, so one that is not valid UTF-8 is treated like a missing
  // one.
  if (id.empty() || !is_valid_utf8(id)) {
    return std::nullopt;
  }
  const auto& named = kind_named_at_start();
  // Versions and installation ids are not handed over and stay empty, and the clock starts anew in
  // this process.
  return InstallSession{id, named.face, named.mode.value_or(TelemetryMode::Cli)};
}

std::optional<InstallSession> take_install_session_from_env() {
  kind_named_at_start();  // Before the variables go, also where no session was handed over.
  auto session = install_session_from_env();
  // Follows the reading of the session, which needs the variables. A second call finds no id and
  // returns nothing.
  for (const auto* variable : {kSessionVariable, kInterfaceVariable, kModeVariable}) {
    remove_environment_variable(variable);
  }
  return session;
}

}  // namespace qob
