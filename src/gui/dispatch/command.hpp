#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "gui/app.hpp"
#include "gui/dispatch/messages.hpp"
#include "telemetry/vocabulary.hpp"

// A command is a plain function and a row that names it and its arguments:
//
//   bool rename_installation(App& app, const std::string& id, const std::string& new_name);
//   quick_command("rename_installation", rename_installation, {"id", "newName"})
//
// The `App&` may be left out. An argument has any type that `read_json` takes; the result is `void` or any type that
// `to_reply` takes.
namespace qob::gui {

/// A body with its arguments, ready to run.
using Call = std::function<Reply(App&)>;

struct DesktopCommand {
  std::string_view name;
  /// Reads the arguments in their order, and fails at the first that does not fit.
  std::function<Result<Call>(const Request&)> bind;
  bool is_long = false;
  /// Present for the commands that install.
  std::optional<TelemetryMode> session_mode;
};

using DesktopCommands = std::vector<DesktopCommand>;

namespace detail {

/// Takes the signature of a body apart.
template <class Function>
struct Signature;

template <class Value, class... Arguments>
struct Signature<Value(Arguments...)> {
  using Keys = std::array<std::string_view, sizeof...(Arguments)>;
  using Values = std::tuple<std::decay_t<Arguments>...>;
  static Value call(Value (*body)(Arguments...), App&, const Values& values) { return std::apply(body, values); }
};

template <class Value, class... Arguments>
struct Signature<Value(App&, Arguments...)> : Signature<Value(Arguments...)> {
  static Value call(Value (*body)(App&, Arguments...), App& app, const std::tuple<std::decay_t<Arguments>...>& values) {
    return std::apply([&](const auto&... value) { return body(app, value...); }, values);
  }
};

template <class Function>
Reply reply_of(Function* body, App& app, const typename Signature<Function>::Values& values) {
  if constexpr (std::is_void_v<decltype(Signature<Function>::call(body, app, values))>) {
    Signature<Function>::call(body, app, values);
    return to_reply(nullptr);
  } else {
    return to_reply(Signature<Function>::call(body, app, values));
  }
}

template <class... Values>
Result<void> read_arguments([[maybe_unused]] const Request& request, [[maybe_unused]] const std::string_view* keys,
                            Values&... values) {
  Result<void> outcome;
  ((outcome = outcome ? request.read(*keys++, values) : outcome), ...);
  return outcome;
}

template <class Function>
auto binder(Function* body, typename Signature<Function>::Keys keys) {
  return [body, keys](const Request& request) -> Result<Call> {
    typename Signature<Function>::Values values;
    QOB_CHECK(std::apply([&](auto&... value) { return read_arguments(request, keys.data(), value...); }, values));
    return Call([body, values = std::move(values)](App& app) { return reply_of(body, app, values); });
  };
}

}  // namespace detail

/// The page's names for the arguments of a body.
template <class Function>
using ArgumentKeys = typename detail::Signature<Function>::Keys;

/// Quick commands run one at a time, in the order of their requests.
template <class Function>
DesktopCommand quick_command(std::string_view name, Function* body, ArgumentKeys<Function> keys = {}) {
  return {.name = name, .bind = detail::binder(body, keys)};
}

/// A long command has a thread of its own. Nothing cancels it, and the end of the application does not wait for it.
template <class Function>
DesktopCommand long_command(std::string_view name, Function* body, ArgumentKeys<Function> keys = {}) {
  return {.name = name, .bind = detail::binder(body, keys), .is_long = true};
}

/// A long command whose body goes through `run_in_install_session`.
template <class Function>
DesktopCommand installation_command(std::string_view name, TelemetryMode mode, Function* body,
                                    ArgumentKeys<Function> keys = {}) {
  return {.name = name, .bind = detail::binder(body, keys), .is_long = true, .session_mode = mode};
}

}  // namespace qob::gui
