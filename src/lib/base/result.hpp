#pragma once

#include <fmt/format.h>
#include <tl/expected.hpp>

#include <string>
#include <utility>

namespace qob {

/// What a caller may want to tell apart without reading the message.
enum class ErrorKind {
  Other,
  NotFound,
  AlreadyExists,
  PermissionDenied,
  StorageFull,
  InvalidInput,
  InvalidData,
  /// More bytes than were expected, which no second try would change.
  TooLarge,
};

struct Error {
  std::string message;
  ErrorKind kind = ErrorKind::Other;
  /// The system's own number, when a system call was the cause; otherwise 0.
  int os_code = 0;

  /// The same cause in other words.
  [[nodiscard]] Error reworded(std::string text) const { return {std::move(text), kind, os_code}; }
};

template <class T, class E = Error>
using Result = tl::expected<T, E>;

/// `return fail("No version named {}", name);`
template <class... Args>
[[nodiscard]] tl::unexpected<Error> fail(fmt::format_string<Args...> format, Args&&... args) {
  return tl::unexpected(Error{fmt::format(format, std::forward<Args>(args)...)});
}

/// `return fail(translate("remove.failed"));`
template <std::same_as<std::string> Text>
[[nodiscard]] tl::unexpected<Error> fail(Text message) {
  return tl::unexpected(Error{std::move(message)});
}

/// Fails with a ready error of any type.
template <class E>
requires(!std::convertible_to<E, std::string_view>) [[nodiscard]] tl::unexpected<E> fail(E error) {
  return tl::unexpected<E>(std::move(error));
}

/// For `map_error`: puts the text and ": " before the cause, and keeps its kind.
template <class... Args>
[[nodiscard]] auto context(fmt::format_string<Args...> format, Args&&... args) {
  return [text = fmt::format(format, std::forward<Args>(args)...)](const Error& cause) {
    return cause.reworded(text + ": " + cause.message);
  };
}

}  // namespace qob

/// An error is formatted as its message.
template <>
struct fmt::formatter<qob::Error> : fmt::formatter<fmt::string_view> {
  auto format(const qob::Error& error, format_context& out) const {
    return formatter<string_view>::format(error.message, out);
  }
};

/// Returns the error of a failed result from the enclosing function.
#define QOB_CHECK(...)                                            \
  do {                                                            \
    if (auto qob_checked = (__VA_ARGS__); !qob_checked) {         \
      return tl::make_unexpected(std::move(qob_checked.error())); \
    }                                                             \
  } while (false)

/// `QOB_TRY(auto text, read_file(path));` takes the value, or returns the error from the enclosing function.
#define QOB_TRY(target, ...) QOB_TRY_AS(QOB_CONCAT(qob_tried_, __COUNTER__), target, __VA_ARGS__)

#define QOB_TRY_AS(result, target, ...)                    \
  auto result = (__VA_ARGS__);                             \
  if (!result) {                                           \
    return tl::make_unexpected(std::move(result.error())); \
  }                                                        \
  target = std::move(*result)
#define QOB_CONCAT(left, right) QOB_CONCAT_EXPANDED(left, right)
#define QOB_CONCAT_EXPANDED(left, right) left##right
