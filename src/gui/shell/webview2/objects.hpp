#pragma once

#include <atomic>
#include <functional>
#include <string_view>
#include <utility>

#include "gui/shell/webview2/interfaces.hpp"

// Holding the runtime's objects, calling them, and making objects of our own that the runtime holds.
namespace qob::gui::webview2 {

inline constexpr IID kUnknownId = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

/// `call(view, &WebViewSlots::Navigate, address)`.
template <class Interface, class Slot, class... Arguments>
HRESULT call(Interface* object, Slot Interface::Slots::*slot, Arguments&&... arguments) {
  return (object->slots->*slot)(object, std::forward<Arguments>(arguments)...);
}

/// Owns one reference.
template <class Interface>
class Com {
 public:
  Com() = default;
  explicit Com(Interface* owned) : object_(owned) {}
  /// Takes a reference of its own to an object that is only lent.
  static Com borrowed(Interface* lent) {
    if (lent != nullptr) {
      lent->slots->unknown.AddRef(lent);
    }
    return Com(lent);
  }
  Com(const Com& other) : Com(borrowed(other.object_)) {}
  Com(Com&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  Com& operator=(Com other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~Com() { reset(); }

  [[nodiscard]] Interface* get() const { return object_; }
  Interface* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  /// For a call that hands over a new reference.
  Interface** out() {
    reset();
    return &object_;
  }
  void reset() {
    if (auto* object = std::exchange(object_, nullptr)) {
      object->slots->unknown.Release(object);
    }
  }

 private:
  Interface* object_ = nullptr;
};

/// A text that the runtime handed over, which it allocated with CoTaskMemAlloc.
class TaskText {
 public:
  TaskText() = default;
  TaskText(const TaskText&) = delete;
  TaskText& operator=(const TaskText&) = delete;
  ~TaskText() { CoTaskMemFree(text_); }

  LPWSTR* out() { return &text_; }
  [[nodiscard]] std::wstring_view view() const { return text_ != nullptr ? text_ : L""; }

 private:
  LPWSTR text_ = nullptr;
};

/// A copy for the runtime, which frees it.
inline LPWSTR task_copy(std::wstring_view text) {
  auto* copy = static_cast<wchar_t*>(CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
  if (copy != nullptr) {
    text.copy(copy, text.size());
    copy[text.size()] = L'\0';
  }
  return copy;
}

/// An object of ours behind one interface: it lives as long as anyone holds a reference, and starts with one.
template <class Interface, class State>
struct Object : Interface {
  std::atomic<ULONG> references = 1;
  State state;

  Object(const typename Interface::Slots* slots, State initial) : Interface{slots}, state(std::move(initial)) {}

  static Object* of(Interface* face) { return static_cast<Object*>(face); }

  static HRESULT STDMETHODCALLTYPE query_interface(Interface* self, const IID& id, void** found) {
    if (found == nullptr) {
      return E_POINTER;
    }
    if (id != kUnknownId && id != Interface::id) {
      *found = nullptr;
      return E_NOINTERFACE;
    }
    add_ref(self);
    *found = self;
    return S_OK;
  }
  static ULONG STDMETHODCALLTYPE add_ref(Interface* self) { return ++of(self)->references; }
  static ULONG STDMETHODCALLTYPE release(Interface* self) {
    const ULONG left = --of(self)->references;
    if (left == 0) {
      delete of(self);
    }
    return left;
  }

  static constexpr UnknownSlots<Interface> kUnknown = {query_interface, add_ref, release};
};

template <class Interface, class Slots = typename Interface::Slots>
struct HandlerObject;

template <class Interface, class... Parameters>
struct HandlerObject<Interface, HandlerSlots<Interface, Parameters...>> {
  using Body = std::function<HRESULT(Parameters...)>;
  using Self = Object<Interface, Body>;

  static HRESULT STDMETHODCALLTYPE invoke(Interface* self, Parameters... parameters) {
    return Self::of(self)->state(parameters...);
  }

  static constexpr HandlerSlots<Interface, Parameters...> kSlots = {Self::kUnknown, invoke};
};

/// A handler that runs `body` when the runtime calls it. `handler<NavigationStarting>([](WebView*, auto* args) {…})`.
template <class Interface, class Body>
Com<Interface> handler(Body body) {
  using Handler = HandlerObject<Interface>;
  return Com<Interface>(new typename Handler::Self(&Handler::kSlots, typename Handler::Body(std::move(body))));
}

}  // namespace qob::gui::webview2
