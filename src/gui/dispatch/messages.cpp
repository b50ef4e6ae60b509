/*
 * Turns the page's JSON text into a Request, and a command's result back into JSON text. The
 * arguments stay a raw node until a command reads them by key, so a value of the wrong type shows
 * up there, as an error that names the key and the command. The to_reply overloads give compact
 * JSON or an error, and reply_message wraps either with the request's id.
 */
#include "gui/dispatch/messages.hpp"

#include <algorithm>

#include "base/json.hpp"

namespace qob::gui {

const JsonNode* Request::find(std::string_view key) const {
  const auto* members = arguments.as<JsonNode::Object>();
  if (!members) {
    return nullptr;
  }
  const auto member = std::ranges::find(*members, key, &JsonMember::key);
  return member == members->end() ? nullptr : &member->node;
}

Result<void> Request::explain(std::string_view key, const JsonRead& outcome) const {
  if (!outcome) {
    return fail("invalid args `{}` for command `{}`: {}", key, command, outcome.error().message);
  }
  return {};
}

Result<void> Request::missing(std::string_view key) const {
  // Goes through explain, so that an absent key and a malformed value reach the page with the same
  // prefix.
  return explain(key, fail(JsonError{fmt::format("command {} missing required key {}", command, key)}));
}

JsonRead read_json(const JsonNode& node, Request& request) {
  // Members other than "args" are accepted and dropped. Without "args" the request keeps its
  // default node.
  const auto keep_arguments = [&](const JsonMember& member) {
    if (member.key == "args") {
      request.arguments = member.node;
    }
    return JsonRead();
  };
  return JsonRecord("Request")
      .required("id", request.id)
      .required("command", request.command)
      .others(keep_arguments)
      .read(node);
}

Result<Request> parse_request(std::string_view message) {
  return read_json_text<Request>(message);
}

Reply to_reply(std::nullptr_t) {
  return "null";
}

Reply to_reply(bool value) {
  return to_compact_json(value);
}

Reply to_reply(unsigned value) {
  return to_compact_json(value);
}

Reply to_reply(const std::string& value) {
  return to_compact_json(value);
}

Reply to_reply(const std::optional<std::string>& value) {
  return to_compact_json(value);
}

Reply to_reply(const Strings& value) {
  return to_compact_json(value);
}

Reply to_reply(const Json& value) {
  return to_compact_json(value);
}

Reply to_reply(const Result<void>& outcome) {
  return outcome ? to_reply(nullptr) : fail(outcome.error());
}

std::string reply_message(std::uint64_t id, const Reply& reply) {
  // The value is JSON already and goes in as it is, while an error's message is plain text and
  // must be encoded first. The doubled braces are fmt's escape for single ones.
  return reply ? fmt::format(R"({{"id":{},"value":{}}})", id, *reply)
               : fmt::format(R"({{"id":{},"error":{}}})", id, to_compact_json(reply.error().message));
}

}  // namespace qob::gui
