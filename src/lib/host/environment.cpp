/*
 * Keeps the process's variables in one list behind a mutex, filled from the system at first use.
 * The public functions that touch this list take the lock, then work through helpers that take a
 * plain list and never lock, so that nothing locks twice. Lookup, change and removal share one
 * rule for comparing names.
 */
#include "host/environment.hpp"

#include <mutex>

#include "base/text.hpp"
#include "host/host.hpp"
#include "host/native.hpp"

namespace qob {
namespace {

struct Environment {
  std::mutex mutex;
  Variables variables = native::initial_environment();
};

Environment& environment() {
  // Never destroyed: other threads may still ask while the process ends.
  static auto& instance = *new Environment;
  return instance;
}

// The predicate keeps only a view, so the name's text must outlive it.
auto is_named(std::string_view name) {
  return [name](const Variables::value_type& variable) {
    return on_windows() ? equals_ignoring_case(variable.first, name) : variable.first == name;
  };
}

// An existing entry keeps its place and its spelling: on Windows, setting "PATH" where "Path" is
// listed changes only the value.
void assign(Variables& variables, std::string_view name, std::string_view value) {
  if (const auto found = std::ranges::find_if(variables, is_named(name)); found != variables.end()) {
    found->second = value;
  } else {
    variables.emplace_back(name, value);
  }
}

}  // namespace

std::optional<std::string> find_variable(const Variables& variables, std::string_view name) {
  const auto found = std::ranges::find_if(variables, is_named(name));
  return found == variables.end() ? std::nullopt : std::optional(found->second);
}

std::optional<std::string> environment_variable(std::string_view name) {
  const std::lock_guard lock(environment().mutex);
  return find_variable(environment().variables, name);
}

void set_environment_variable(std::string_view name, std::string_view value) {
  const std::lock_guard lock(environment().mutex);
  assign(environment().variables, name, value);
}

void remove_environment_variable(std::string_view name) {
  const std::lock_guard lock(environment().mutex);
  // Removes every match, whereas a lookup sees only the first; a duplicate left behind would
  // otherwise surface.
  std::erase_if(environment().variables, is_named(name));
}

Variables environment_with(const Variables& overrides) {
  const std::lock_guard lock(environment().mutex);
  // A copy, so the overrides never reach the shared list. If they name a variable twice, the later
  // value wins.
  Variables variables = environment().variables;
  for (const auto& [name, value] : overrides) {
    assign(variables, name, value);
  }
  return variables;
}

}  // namespace qob
