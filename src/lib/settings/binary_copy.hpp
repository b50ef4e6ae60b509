#pragma once

#include <string>
#include <string_view>

#include "base/result.hpp"
#include "settings/settings.hpp"

// The copy of the settings that every installation entry keeps. It has no names and no version: the stored fields
// follow each other in their order, each as a tag byte (0 for absent) and its value. A flag is one byte; a text, a list
// and a map start with their size as 8 little-endian bytes.
namespace qob {

/// Fails only for a text that is not UTF-8.
Result<std::string> serialize_settings_binary(const Settings& settings);

/// An absent field stays absent, and bytes after the last field are ignored.
Result<Settings> deserialize_settings_binary(std::string_view bytes);

}  // namespace qob
