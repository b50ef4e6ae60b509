#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json_reader.hpp"
#include "base/result.hpp"
#include "base/text.hpp"

// What crosses between the page and the program, as JSON texts without a line break:
//
//   from the page   {"id":1,"command":"set_locale","args":{"locale":"cn"}}
//   to the page     {"id":1,"value":null}   {"id":1,"error":"…"}   {"event":"log-message","payload":{…}}
namespace qob::gui {

struct Request {
  std::uint64_t id = 0;
  std::string command;
  /// Anything but an object counts as no arguments.
  JsonNode arguments;

  /// Reads the argument `key`. Only a `std::optional` may be absent or null.
  template <class T>
  Result<void> read(std::string_view key, T& value) const {
    const auto* node = find(key);
    return node ? explain(key, read_json(*node, value)) : missing(key);
  }

  template <class T>
  Result<void> read(std::string_view key, std::optional<T>& value) const {
    const auto* node = find(key);
    return node ? explain(key, read_json(*node, value)) : Result<void>();
  }

 private:
  [[nodiscard]] const JsonNode* find(std::string_view key) const;
  [[nodiscard]] Result<void> explain(std::string_view key, const JsonRead& outcome) const;
  [[nodiscard]] Result<void> missing(std::string_view key) const;
};

Result<Request> parse_request(std::string_view message);

/// A value as JSON text, or the error whose message the page receives.
using Reply = Result<std::string>;

/// Together these spare most commands the JSON library's header.
Reply to_reply(std::nullptr_t);
Reply to_reply(bool value);
Reply to_reply(unsigned value);
Reply to_reply(const std::string& value);
Reply to_reply(const std::optional<std::string>& value);
Reply to_reply(const Strings& value);
/// Also takes any record that has a `to_json`.
Reply to_reply(const nlohmann::ordered_json& value);
Reply to_reply(const Result<void>& outcome);

template <class T>
Reply to_reply(const Result<T>& outcome) {
  return outcome ? to_reply(*outcome) : fail(outcome.error());
}

std::string reply_message(std::uint64_t id, const Reply& reply);

}  // namespace qob::gui
