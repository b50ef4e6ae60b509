#pragma once

#include <cstdint>
#include <optional>

#include "catalogue/character_classes.hpp"
#include "catalogue/joining_types.hpp"

// What the rules for names read of a character in Unicode's character database, from the tables that
// scripts/unicode-tables writes.
namespace qob {

CharacterClass class_of(char32_t character);

/// The canonical combining class: 0 for all but most marks.
std::uint8_t combining_class_of(char32_t character);

/// Absent for a character that joins nothing.
std::optional<JoiningType> joining_type_of(char32_t character);

bool is_unified_ideograph(char32_t character);

}  // namespace qob
