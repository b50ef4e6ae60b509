#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The program works on one locked copy of its environment, because changing the real one is not safe among threads.
// On Windows names compare without regard to case.
namespace qob {

using Variables = std::vector<std::pair<std::string, std::string>>;

std::optional<std::string> environment_variable(std::string_view name);
/// Holds for this program and for every program that it starts from now on.
void set_environment_variable(std::string_view name, std::string_view value);
void remove_environment_variable(std::string_view name);

std::optional<std::string> find_variable(const Variables& variables, std::string_view name);

/// All variables, with `overrides` applied in their order.
Variables environment_with(const Variables& overrides);

}  // namespace qob
