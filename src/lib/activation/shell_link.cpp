/*
 * Walks through the bytes of a Windows shortcut up to its command-line arguments and decodes them
 * to UTF-8. The flags in the header say which optional parts are there. As these lie one behind
 * the other without an index, each part before the arguments has to be stepped over in the order
 * of the format. `Reader` holds the position for all steps and turns a part that is cut short into
 * an error.
 */
#include "activation/shell_link.hpp"

#include <cstdint>

#include "base/encodings.hpp"

namespace qob {
namespace {

using namespace std::string_view_literals;

/// The header's own size, then the class id of a shell link.
constexpr auto kSignature = "\x4C\0\0\0\x01\x14\x02\0\0\0\0\0\xC0\0\0\0\0\0\0\x46"sv;
constexpr std::size_t kHeaderSize = 0x4C;

constexpr std::uint32_t kHasTargetIdList = 0x01;
constexpr std::uint32_t kHasLinkInfo = 0x02;
constexpr std::uint32_t kHasName = 0x04;
constexpr std::uint32_t kHasRelativePath = 0x08;
constexpr std::uint32_t kHasWorkingDirectory = 0x10;
constexpr std::uint32_t kHasArguments = 0x20;
constexpr std::uint32_t kIsUnicode = 0x80;

/// Hands out the bytes in order, and never more than there are.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : rest_(bytes) {}

  Result<std::string_view> take(std::size_t size) {
    // The size is checked first because `remove_prefix` with more than is left is undefined
    // behaviour.
    if (size > rest_.size()) {
      return fail("unexpected end of file");
    }
    const std::string_view taken = rest_.substr(0, size);
    rest_.remove_prefix(size);
    return taken;
  }

  Result<std::uint32_t> take_number(std::size_t size) {
    return take(size).map([](std::string_view bytes) { return static_cast<std::uint32_t>(little_endian(bytes)); });
  }

  /// A 16-bit count, then that many units.
  Result<std::string_view> take_counted(std::size_t unit_size) {
    // The count is at most 65535 and the unit at most two bytes, so the product cannot overflow.
    QOB_TRY(const std::size_t count, take_number(2));
    return take(count * unit_size);
  }

 private:
  std::string_view rest_;
};

Result<std::uint32_t> read_header_flags(Reader& reader) {
  QOB_TRY(const auto header, reader.take(kHeaderSize));
  if (!header.starts_with(kSignature)) {
    return fail("not a shell link");
  }
  // The flags follow the 20 bytes of the signature directly. They are read from the header's own
  // bytes, while `reader` already stands behind the whole header.
  return Reader(header.substr(kSignature.size())).take_number(4);
}

Result<void> skip_target(Reader& reader, std::uint32_t flags) {
  if (flags & kHasTargetIdList) {
    // The size of this list is given in bytes, hence units of one.
    QOB_CHECK(reader.take_counted(1));
  }
  if (flags & kHasLinkInfo) {
    // This size counts its own four bytes.
    QOB_TRY(const auto size, reader.take_number(4));
    // The subtraction below is unsigned: a size of 3 would wrap around to 4294967295 instead of
    // becoming negative.
    if (size < 4) {
      return fail("invalid size of the link information");
    }
    QOB_CHECK(reader.take(size - 4));
  }
  return {};
}

}  // namespace

Result<std::optional<std::string>> read_shell_link_arguments(std::string_view bytes) {
  Reader reader(bytes);
  QOB_TRY(const auto flags, read_header_flags(reader));
  QOB_CHECK(skip_target(reader, flags));

  const bool unicode = flags & kIsUnicode;
  const std::size_t unit_size = unicode ? 2 : 1;
  // These texts are stored before the arguments in just this order. Their content is not needed,
  // but their lengths lead to the next part.
  for (const auto earlier_text : {kHasName, kHasRelativePath, kHasWorkingDirectory}) {
    if (flags & earlier_text) {
      QOB_CHECK(reader.take_counted(unit_size));
    }
  }
  // A shortcut without arguments is valid, so this is an empty result and not an error.
  if (!(flags & kHasArguments)) {
    return std::nullopt;
  }
  QOB_TRY(const auto arguments, reader.take_counted(unit_size));
  return unicode ? decode_utf16le(arguments) : decode_windows_1252(arguments);
}

}  // namespace qob
