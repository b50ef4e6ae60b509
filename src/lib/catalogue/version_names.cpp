#include "catalogue/version_names.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "base/composition.hpp"
#include "base/translate.hpp"
#include "catalogue/best_fit.hpp"
#include "catalogue/name_characters.hpp"

namespace qob {
namespace {

constexpr std::size_t kLongestFileName = 255;

constexpr std::array<std::string_view, 4> kDevices = {"CON", "PRN", "AUX", "NUL"};
constexpr std::array<std::string_view, 2> kNumberedDevices = {"COM", "LPT"};
/// Windows reserves the superscript digits after COM and LPT too, and some versions 0.
constexpr std::array<std::string_view, 13> kDeviceNumbers = {"0", "1", "2", "3", "4", "5", "6",
                                                             "7", "8", "9", "¹", "²", "³"};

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

Result<void> check_text(std::string_view name) {
  if (const auto fault = find_utf8_fault(name)) {
    return fail(translate("version_name.not_utf8", {{"fault", *fault}}));
  }
  if (name.size() > kLongestVersionName) {
    return fail(translate("version_name.too_long", {{"bytes", name.size()}, {"most", kLongestVersionName}}));
  }
  for (const auto& part : split(name, "/")) {
    if (part.empty() || is_dots(part)) {
      return fail(translate("version_name.empty_part"));
    }
    QOB_CHECK(check_name_characters(part));
  }
  return {};
}

/// What a program would read otherwise, or the host could not hold, whichever characters stand for it.
Result<void> check_shape(std::string_view name, Host host) {
  if (name.starts_with('-')) {
    return fail(translate("version_name.option"));
  }
  for (const auto& part : split(name, "/")) {
    if (host == Host::Windows && is_device(part)) {
      return fail(translate("version_name.device", {{"part", part}}));
    }
    if (drops_its_end_on(part, host)) {
      return fail(translate("version_name.dropped_end", {{"part", part}}));
    }
  }
  return {};
}

/// A program that takes the name in an ANSI code page reads it in that page's best fit.
Result<void> check_best_fit_shapes(std::string_view name, Host host) {
  if (host != Host::Windows) {
    return {};
  }
  for (const auto& [code_page, form] : best_fit_forms(name)) {
    QOB_CHECK(check_shape(form, host).map_error([&](const Error& cause) {
      return cause.reworded(
          translate("version_name.read_in_code_page", {{"error", cause}, {"code_page", code_page}, {"form", form}}));
    }));
  }
  return {};
}

Result<void> check_whole(std::string_view name, Host host) {
  QOB_CHECK(check_text(name));
  QOB_CHECK(check_shape(name, host));
  return check_best_fit_shapes(name, host);
}

bool same_to_windows(std::string_view left, std::string_view right) {
  return left == right || differ_only_in_case(left, right);
}

/// Windows compares file names without case, and the "Ａ" of a program's ANSI code page may be the "A" of another name.
std::optional<unsigned> code_page_that_reads_alike(std::string_view left, std::string_view right) {
  for (const unsigned code_page : ansi_code_pages()) {
    if (same_to_windows(best_fit_form(left, code_page), best_fit_form(right, code_page))) {
      return code_page;
    }
  }
  return std::nullopt;
}

/// `whose` is the key of the words that tell where the other names come from. Each is composed as the name is, since
/// an older release or a hand may have stored it otherwise.
Result<void> check_apart_from(std::string_view name, const Strings& others, std::string_view whose) {
  for (const auto& stored : others) {
    if (stored == name) {
      continue;
    }
    const std::string other = composed(stored);
    const auto shown = [&] { return translate(whose, {{"name", stored}}); };
    if (other == name) {
      return fail(translate("version_name.stored_otherwise", {{"other", shown()}}));
    }
    if (differ_only_in_case(name, other)) {
      return fail(translate("version_name.case_twin", {{"other", shown()}}));
    }
    if (const auto code_page = code_page_that_reads_alike(name, other)) {
      return fail(
          translate("version_name.code_page_twin",
                    {{"code_page", *code_page}, {"other", shown()}, {"form", best_fit_form(other, *code_page)}}));
    }
  }
  return {};
}

/// For `map_error`: the cause, in the words that say which name it refuses.
auto refusing(std::string_view name) {
  return [name = std::string(name)](const Error& cause) {
    return cause.reworded(translate("version_name.invalid", {{"name", name}, {"error", cause}}));
  };
}

}  // namespace

bool is_valid_version_name(std::string_view name, Host host) {
  return check_version_name(name, host).has_value();
}

Result<void> check_version_name(std::string_view name, Host host) {
  return check_whole(name, host).map_error(refusing(name));
}

Result<void> check_new_version_name(std::string_view name, const NamesBeside& beside, Host host) {
  QOB_CHECK(check_version_name(name, host));
  if (host != Host::Windows) {
    return {};
  }
  return check_apart_from(name, beside.of_the_run, "version_name.of_the_run")
      .and_then([&] { return check_apart_from(name, beside.installed, "version_name.installed"); })
      .map_error(refusing(name));
}

bool is_possible_file_name(std::string_view name, Host host) {
  if (host != Host::Windows) {
    return name.size() <= kLongestFileName;
  }
  return utf16_length(name) <= kLongestFileName && !is_device(name) && !drops_its_end_on(name, host);
}

}  // namespace qob
