#pragma once

#include <string>
#include <string_view>

// Both take the first of TOML's forms that needs no escape, so that a Windows path reads as it is typed.
namespace qob {

std::string quote_toml_string(std::string_view text);
std::string quote_toml_key(std::string_view key);

}  // namespace qob
