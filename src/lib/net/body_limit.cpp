/*
 * Wraps a receiver so that a response over a size limit fails, first by its announced length and
 * then by the bytes that arrive.
 */
#include "net/body_limit.hpp"

#include <functional>

namespace qob {

BodyLimit::BodyLimit(std::uint64_t limit, const HttpReceiver& receiver) : limit_(limit), receiver_(receiver) {
  bounded_.on_head = std::bind_front(&BodyLimit::take_head, this);
  // A receiver without a chunk handler gets none here either.
  if (receiver.on_chunk) {
    bounded_.on_chunk = std::bind_front(&BodyLimit::take_chunk, this);
  }
}

// An absent length compares as less than any limit, so such a response passes here and is counted
// by chunk.
Result<void> BodyLimit::take_head(const HttpHead& head) {
  // Without a reader of the body, the length is that of a body that never comes.
  if (receiver_.on_chunk && head.content_length > limit_) {
    return fail(
        Error{fmt::format("the server announces {} bytes, more than the {} expected", *head.content_length, limit_),
              ErrorKind::TooLarge});
  }
  return receiver_.on_head(head);
}

Result<void> BodyLimit::take_chunk(std::string_view chunk) {
  received_ += chunk.size();
  // With a limit of 100, chunks of 60 and 50 fail at 110, and the second is not passed on. Exactly
  // 100 is accepted.
  if (received_ > limit_) {
    return fail(
        Error{fmt::format("{} bytes arrived, more than the {} expected", received_, limit_), ErrorKind::TooLarge});
  }
  return receiver_.on_chunk(chunk);
}

}  // namespace qob
