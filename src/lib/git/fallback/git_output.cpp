#include "git/fallback/git_output.hpp"

#include "base/text.hpp"

namespace qob {
namespace {

constexpr auto kNowhere = std::string_view::npos;

std::optional<std::uint64_t> percentage_in_parentheses(std::string_view line) {
  const std::size_t open = line.find('(');
  const std::size_t close = line.find(')');
  if (close == kNowhere || close < open) {
    return std::nullopt;
  }
  const std::string_view inside = line.substr(open + 1, close - open - 1);
  return contains(inside, "%") ? parse_number<std::uint64_t>(trim(replace_all(inside, "%", ""))) : std::nullopt;
}

std::optional<std::uint64_t> percentage_received(std::string_view line) {
  const auto label_and_rest = split_once(line, "Receiving objects: ");
  const auto number_and_rest = label_and_rest ? split_once(trim_start(label_and_rest->second), " ") : std::nullopt;
  return number_and_rest ? parse_number<std::uint64_t>(replace_all(number_and_rest->first, "%", "")) : std::nullopt;
}

std::string last_component(std::string_view path) {
  Strings components = split_words(path, "/\\");
  std::erase(components, ".");
  return components.empty() || components.back() == ".." ? std::string(path) : components.back();
}

}  // namespace

std::optional<std::uint64_t> parse_git_progress(std::string_view line) {
  const auto percentage = percentage_in_parentheses(line);
  return percentage ? percentage : percentage_received(line);
}

std::optional<std::string> submodule_name_from_git_line(std::string_view line) {
  const auto label_and_rest = split_once(line, "'");
  if (!label_and_rest || !contains(label_and_rest->second, "'")) {
    return std::nullopt;
  }
  const auto [label, rest] = *label_and_rest;
  if (label == "Submodule path ") {
    return std::string(rest.substr(0, rest.find('\'')));
  }
  if (label == "Cloning into ") {
    return last_component(rest.substr(0, rest.rfind('\'')));
  }
  return std::nullopt;
}

}  // namespace qob
