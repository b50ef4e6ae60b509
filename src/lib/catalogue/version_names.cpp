#include "catalogue/version_names.hpp"

#include <algorithm>
#include <array>

#include "base/pattern.hpp"
#include "base/text.hpp"
#include "catalogue/code_page_lookalikes.hpp"

namespace qob {
namespace {

/// ASCII beyond letters and digits that neither bash, zsh, PowerShell nor CMD takes for syntax inside quotes.
constexpr std::string_view kAsciiPunctuation = " ._+(),#@~-";

/// Characters beyond ASCII that a script or its reader takes for a quote, beyond those that Unicode counts as opening
/// or closing ones and those that the code pages turn into ASCII (`kCodePageLookalikes`): the low quotes, the corner
/// brackets that serve as quotes, the primes, and the small forms of punctuation, which read as the ASCII that they
/// stand for.
constexpr std::string_view kQuoteLookalikes =
    R"(\x{201A}\x{201E}\x{300C}-\x{300F}\x{301F}\x{FE41}-\x{FE44}\x{FF62}\x{FF63}\x{FE50}-\x{FE6F}\x{2033}\x{2034})"
    R"(\x{2036}\x{2037})";

constexpr std::size_t kLongestFileName = 255;

constexpr std::array<std::string_view, 4> kDevices = {"CON", "PRN", "AUX", "NUL"};
constexpr std::array<std::string_view, 2> kNumberedDevices = {"COM", "LPT"};
/// Windows reserves the superscript digits after COM and LPT too, and some versions 0.
constexpr std::array<std::string_view, 13> kDeviceNumbers = {"0", "1", "2", "3", "4", "5", "6",
                                                             "7", "8", "9", "¹", "²", "³"};

/// Best fit maps the fullwidth forms U+FF01 to U+FF5E onto "!" to "~", though the code pages that Wine holds show only
/// some of them, so the twin of every refused character is refused with it.
std::string fullwidth_twins_of_refused_ascii() {
  std::string twins;
  for (char c = '!'; c <= '~'; ++c) {
    if (!is_allowed_ascii_in_names(c)) {
      twins += fmt::format(R"(\x{{{:X}}})", static_cast<unsigned>(c) + 0xFEE0);
    }
  }
  return twins;
}

std::string code_page_lookalikes() {
  std::string characters;
  for (const auto& lookalike : kCodePageLookalikes) {
    characters += fmt::format(R"(\x{{{:X}}})", static_cast<std::uint32_t>(lookalike.character));
  }
  return characters;
}

/// Group 2 is the first character refused, absent when there is none.
const Result<Pattern>& first_refused_character() {
  static const Result<Pattern> pattern = Pattern::compile(fmt::format(
      R"((?s)^((?:[A-Za-z0-9{}]|(?=[\p{{L}}\p{{M}}\p{{N}}\p{{P}}\p{{S}}])(?![\p{{Pi}}\p{{Pf}}{}{}{}])[^\x00-\x7F])*+)(.)?)",
      kAsciiPunctuation, kQuoteLookalikes, code_page_lookalikes(), fullwidth_twins_of_refused_ascii()));
  return pattern;
}

/// "．" passes, and best fit would turn "．．" into "..".
bool is_dots(std::string_view part) {
  const std::string plain = replace_all(part, "．", ".");
  return plain == "." || plain == "..";
}

bool is_device(std::string_view part) {
  std::string_view stem = part.substr(0, part.find('.'));
  while (stem.ends_with(' ')) {
    stem.remove_suffix(1);
  }
  const auto is = [&stem](std::string_view device) { return equals_ignoring_case(stem, device); };
  if (std::ranges::any_of(kDevices, is)) {
    return true;
  }
  return stem.size() > 3 && std::ranges::any_of(kNumberedDevices, [&](std::string_view device) {
           return equals_ignoring_case(stem.substr(0, 3), device) &&
                  std::ranges::find(kDeviceNumbers, stem.substr(3)) != kDeviceNumbers.end();
         });
}

/// In double quotes as a message shows it, which escapes controls, and a quote or backslash too.
std::string shown_character(std::string_view character) {
  const bool is_escaped = character == "\"" || character == "\\";
  return fmt::format(R"("{}")", is_escaped ? "\\" + std::string(character) : printable(character));
}

std::string unicode_number(std::string_view character) {
  return fmt::format("U+{:04X}", static_cast<std::uint32_t>(code_point(character)));
}

/// Where it is a code page's lookalike, what it becomes there, so that the user sees why.
std::string what_a_code_page_makes_of(std::string_view character) {
  const auto found = std::ranges::find(kCodePageLookalikes, code_point(character), &CodePageLookalike::character);
  if (found == kCodePageLookalikes.end()) {
    return "";
  }
  return fmt::format(", which a Windows code page turns into {}", shown_character(std::string(1, found->ascii)));
}

Result<void> check_characters(std::string_view part) {
  QOB_TRY(const Pattern& pattern, first_refused_character());
  const auto found = pattern.search(part);
  if (!found) {
    return fail("the check of its characters failed");
  }
  if (const auto& refused = (*found)[2]) {
    return fail("{} ({}) is not allowed{}", shown_character(*refused), unicode_number(*refused),
                what_a_code_page_makes_of(*refused));
  }
  return {};
}

bool drops_its_end_on(std::string_view name, Host host) {
  return host == Host::Windows && (name.ends_with('.') || name.ends_with(' '));
}

std::size_t utf16_length(std::string_view text) {
  std::size_t units = 0;
  for (const char c : text) {
    // Each character counts at its first byte: four bytes of UTF-8 are two units of UTF-16, fewer are one.
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) != 0x80) {
      units += byte >= 0xF0 ? 2 : 1;
    }
  }
  return units;
}

Result<void> check_part(std::string_view part, Host host) {
  if (part.empty() || is_dots(part)) {
    return fail(R"(no part between "/" may be empty, "." or "..")");
  }
  QOB_CHECK(check_characters(part));
  if (host == Host::Windows && is_device(part)) {
    return fail(R"("{}" is the name of a device on Windows)", part);
  }
  if (drops_its_end_on(part, host)) {
    return fail(R"(Windows drops the "." or " " at the end of "{}")", part);
  }
  return {};
}

Result<void> check_whole(std::string_view name, Host host) {
  if (const auto fault = find_utf8_fault(name)) {
    return fail("it is not UTF-8: {}", *fault);
  }
  if (name.size() > kLongestVersionName) {
    return fail("{} bytes are too long for the names of its folders and scripts, which take at most {}", name.size(),
                kLongestVersionName);
  }
  if (name.starts_with('-')) {
    return fail(R"(a command would take a name that begins with "-" for an option)");
  }
  for (const auto& part : split(name, "/")) {
    QOB_CHECK(check_part(part, host));
  }
  return {};
}

}  // namespace

bool is_allowed_ascii_in_names(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || is_digit(c) ||
         kAsciiPunctuation.find(c) != std::string_view::npos;
}

bool is_valid_version_name(std::string_view name, Host host) {
  return check_version_name(name, host).has_value();
}

Result<void> check_version_name(std::string_view name, Host host) {
  return check_whole(name, host).map_error(context("Invalid version name: {}", shortened(printable(name))));
}

bool differ_only_in_case(std::string_view left, std::string_view right) {
  if (left == right) {
    return false;
  }
  // Caseless matching folds the letters of every script much as Windows does in file names. What stands between \Q
  // and \E is literal.
  const auto literal = Pattern::compile(fmt::format(R"((?i)^\Q{}\E\z)", replace_all(left, R"(\E)", R"(\E\\E\Q)")));
  return literal && literal->search(right).has_value();
}

bool is_possible_file_name(std::string_view name, Host host) {
  if (host != Host::Windows) {
    return name.size() <= kLongestFileName;
  }
  return utf16_length(name) <= kLongestFileName && !is_device(name) && !drops_its_end_on(name, host);
}

}  // namespace qob
