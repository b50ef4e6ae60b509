#include "host/keyboard.hpp"

#include "base/text.hpp"

namespace qob {
namespace {

constexpr char control(char letter) {
  return static_cast<char>(letter & 0x1F);
}

constexpr std::pair<char, Key> kControlKeys[] = {
    {'\r', Key::Enter},        {'\n', Key::Enter},       {'\t', Key::Tab},
    {'\x1b', Key::Escape},     {'\b', Key::Backspace},   {'\x7f', Key::Backspace},
    {control('A'), Key::Home}, {control('E'), Key::End}, {control('U'), Key::EraseLine},
};

}  // namespace

KeyPress key_of_character(std::string character) {
  for (const auto& [byte, key] : kControlKeys) {
    if (character.starts_with(byte)) {
      return {key};
    }
  }
  const bool is_text = static_cast<unsigned char>(character[0]) >= ' ' && is_valid_utf8(character);
  return is_text ? KeyPress{Key::Text, std::move(character)} : KeyPress{Key::Other};
}

}  // namespace qob
