/*
 * Builds a tree of JSON values with their byte offsets from the events of nlohmann's SAX parser.
 * The parser draws its bytes through a stream over a Source, and TreeBuilder asks that same Source
 * how many are gone to place each value. Containers wait on a stack until their closing bracket,
 * then join their parent; a value that finds the stack empty becomes the root. Errors are kept in
 * the builder, so the result is taken after the parse.
 */
#include "base/json_tree.hpp"

#include <nlohmann/json.hpp>

#include <istream>

#include "base/text.hpp"

namespace qob {
namespace {

constexpr std::size_t kMaxDepth = 127;
constexpr std::string_view kJsonSpace = " \t\r\n";

/// The parser's events carry no position, so it reads from a buffer that tells how far it has come.
class Source : public std::streambuf {
 public:
  explicit Source(std::string_view text) {
    auto* start = const_cast<char*>(text.data());  // Only ever read.
    setg(start, start, start + text.size());
  }

  [[nodiscard]] std::size_t offset() const { return static_cast<std::size_t>(gptr() - eback()); }
};

class TreeBuilder final : public nlohmann::json_sax<nlohmann::json> {
 public:
  TreeBuilder(std::string_view text, const Source& source) : text_(text), source_(source) {}

  Result<JsonNode, JsonError> take_result() {
    // A noted error comes first. Without one the root is set, since the parser reports a text that
    // ends before its value is complete.
    if (error_) {
      return fail(*error_);
    }
    // The parser takes a NUL for the end of the text.
    if (const auto rest = text_.find_first_not_of(kJsonSpace, root_->end); rest != std::string_view::npos) {
      return fail(JsonError{"trailing characters", rest + 1});
    }
    return std::move(*root_);
  }

  bool null() override { return add_scalar(nullptr); }
  bool boolean(bool value) override { return add_scalar(value); }
  bool number_integer(std::int64_t value) override { return add_number(value); }
  bool number_unsigned(std::uint64_t value) override { return add_number(value); }
  bool number_float(double value, const std::string&) override { return add_number(value); }
  bool string(std::string& value) override { return add_scalar(std::move(value)); }
  bool binary(binary_t&) override { return false; }
  bool start_array(std::size_t) override { return open(JsonNode::Array()); }
  bool start_object(std::size_t) override { return open(JsonNode::Object()); }
  bool end_array() override { return close(); }
  bool end_object() override { return close(); }

  bool key(std::string& key) override {
    // The member goes in with an empty node, which the value that follows fills through `add`. The
    // colon is not read yet, so the offset is the one after the key's closing quote.
    std::get<JsonNode::Object>(open_.back().value).push_back({.key = std::move(key), .key_end = source_.offset()});
    return true;
  }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception& error) override {
    // With the root complete, a complaint concerns what follows it, which `take_result` finds
    // itself. At the end of the text the position is one too far: for an empty text it is 1,
    // capped to offset 0.
    if (!root_) {
      error_ = JsonError{describe_fault(position, error.what()), std::min(position, text_.size())};
    }
    return false;
  }

 private:
  [[nodiscard]] std::string describe_fault(std::size_t position, std::string_view detail) const {
    if (position > text_.size()) {
      return "EOF while parsing a value";
    }
    // In `[1,]` the position is 4: the byte there is `]`, and the text before it ends with a
    // comma.
    const bool at_closing = contains("]}", text_.substr(position - 1, 1));
    if (at_closing && trim_end(text_.substr(0, position - 1), kJsonSpace).ends_with(',')) {
      return "trailing comma";
    }
    // The parser's text begins with its own position, and may end with all the bytes of the last token.
    const auto reason = split_once(detail, " - ");
    // Keeps `invalid literal` from `... - invalid literal; last read: ...`. A number like 1e999,
    // too large for a double, brings a message without " - ".
    return reason ? split(reason->second, ";").front() : "number out of range";
  }

  template <class Value>
  bool add_scalar(Value value) {
    return add({.value = std::move(value), .start = source_.offset(), .end = source_.offset()});
  }

  // In `12,` three bytes are read and the last is no digit, so the end is 2. In a bare `12`
  // nothing follows, the last byte is a digit, and the end is 2 again. A JSON number always ends
  // in a digit.
  template <class Number>
  bool add_number(Number value) {
    // The parser knows that a number is over only when it has read the character after it.
    const auto end = source_.offset() - (is_digit(text_[source_.offset() - 1]) ? 0 : 1);
    return add({.value = value, .start = end, .end = end});
  }

  bool add(JsonNode node) {
    if (open_.empty()) {
      root_ = std::move(node);
    } else if (auto* items = std::get_if<JsonNode::Array>(&open_.back().value)) {
      items->push_back(std::move(node));
    } else {
      std::get<JsonNode::Object>(open_.back().value).back().node = std::move(node);
    }
    return true;
  }

  template <class Container>
  bool open(Container container) {
    // With 127 containers open, the next bracket stops the parse.
    if (open_.size() == kMaxDepth) {
      error_ = JsonError{"recursion limit exceeded", source_.offset()};
      return false;
    }
    open_.push_back({.value = std::move(container), .start = source_.offset()});
    return true;
  }

  bool close() {
    // The node must leave the stack before `add`, which attaches to whatever is on top: the parent
    // by then.
    JsonNode node = std::move(open_.back());
    open_.pop_back();
    node.end = source_.offset();
    return add(std::move(node));
  }

  std::string_view text_;
  const Source& source_;
  std::vector<JsonNode> open_;
  std::optional<JsonNode> root_;
  std::optional<JsonError> error_;
};

}  // namespace

Error JsonError::located_in(std::string_view text) const {
  const auto before = text.substr(0, offset);
  const auto line_break = before.rfind('\n');
  const auto column = line_break == std::string_view::npos ? before.size() : before.size() - line_break - 1;
  return {fmt::format("{} at line {} column {}", message, std::ranges::count(before, '\n') + 1, column),
          ErrorKind::InvalidData};
}

Result<JsonNode, JsonError> parse_json_tree(std::string_view text) {
  // The parser would skip it.
  if (text.starts_with("\uFEFF")) {
    return fail(JsonError{"expected value", 1});
  }
  Source source(text);
  std::istream stream(&source);
  TreeBuilder builder(text, source);
  nlohmann::json::sax_parse(stream, &builder);
  return builder.take_result();
}

}  // namespace qob
