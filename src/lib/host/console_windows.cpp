#include "host/calls_windows.hpp"
#include "host/console.hpp"

namespace qob {
namespace {

constexpr std::size_t kLongestWrite = 8192;

HANDLE standard_handle(StandardStream stream) {
  switch (stream) {
    case StandardStream::Input: return GetStdHandle(STD_INPUT_HANDLE);
    case StandardStream::Output: return GetStdHandle(STD_OUTPUT_HANDLE);
    default: return GetStdHandle(STD_ERROR_HANDLE);
  }
}

void write_characters(HANDLE console, std::wstring_view text) {
  for (DWORD count = 0; !text.empty(); text.remove_prefix(count)) {
    auto size = static_cast<DWORD>(std::min(text.size(), kLongestWrite));
    if (size < text.size() && IS_HIGH_SURROGATE(text[size - 1])) {
      --size;
    }
    if (!WriteConsoleW(console, text.data(), size, &count, nullptr) || count == 0) {
      return;
    }
  }
}

void write_bytes(HANDLE file, std::string_view bytes) {
  for (DWORD count = 0; !bytes.empty(); bytes.remove_prefix(count)) {
    if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &count, nullptr)) {
      return;
    }
  }
}

}  // namespace

void write_console(StandardStream stream, std::string_view text) {
  // A console would read bytes in its own code page.
  if (is_terminal(stream)) {
    write_characters(standard_handle(stream), win32::to_wide(text));
  } else {
    write_bytes(standard_handle(stream), text);
  }
}

bool is_terminal(StandardStream stream) {
  DWORD mode = 0;
  return GetConsoleMode(standard_handle(stream), &mode);
}

// A missing standard handle is no number that another file could take, and each child is given its streams one by one.
void fill_closed_standard_streams() {}

}  // namespace qob
