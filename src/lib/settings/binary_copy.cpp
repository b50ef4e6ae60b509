#include "settings/binary_copy.hpp"

#include <cstdint>

#include "base/encodings.hpp"
#include "settings/fields.hpp"

namespace qob {
namespace {

constexpr int kSizeBytes = 8;

class Encoder {
 public:
  template <class Value>
  void write(const std::optional<Value>& field) {
    write(field.has_value());
    if (field) {
      write(*field);
    }
  }

  [[nodiscard]] const std::string& bytes() const { return bytes_; }

 private:
  void write(bool flag) { bytes_ += flag ? '\1' : '\0'; }
  void write(const Path& path) { write(path.text()); }

  void write(const std::string& text) {
    write_size(text.size());
    bytes_ += text;
  }

  void write(const Strings& list) {
    write_size(list.size());
    for (const auto& text : list) {
      write(text);
    }
  }

  void write(const ListsPerVersion& lists) {
    write_size(lists.size());
    for (const auto& [version, list] : lists) {
      write(version);
      write(list);
    }
  }

  void write_size(std::uint64_t size) {
    for (int index = 0; index < kSizeBytes; ++index) {
      bytes_ += static_cast<char>(size >> (8 * index));
    }
  }

  std::string bytes_;
};

/// Takes memory only for what has really arrived, so a forged size costs nothing.
class Decoder {
 public:
  explicit Decoder(std::string_view bytes) : rest_(bytes) {}

  template <class Value>
  Result<void> read(std::optional<Value>& field) {
    QOB_TRY(const auto tag, read_number(1));
    if (tag > 1) {
      return fail("tag for enum is not valid, found {}", tag);
    }
    return tag == 1 ? read(field.emplace()) : Result<void>();
  }

 private:
  Result<void> read(bool& flag) {
    QOB_TRY(const auto byte, read_number(1));
    if (byte > 1) {
      return fail("invalid u8 while decoding bool, expected 0 or 1, found {}", byte);
    }
    flag = byte == 1;
    return {};
  }

  Result<void> read(std::string& text) {
    QOB_TRY(const auto size, read_number(kSizeBytes));
    if (size > rest_.size()) {
      return fail("io error: ");
    }
    text = rest_.substr(0, size);
    rest_.remove_prefix(size);
    if (const auto fault = find_utf8_fault(text)) {
      return fail("string is not valid utf8: {}", *fault);
    }
    return {};
  }

  Result<void> read(Path& path) {
    std::string text;
    QOB_CHECK(read(text));
    path = std::move(text);
    return {};
  }

  Result<void> read(Strings& list) {
    QOB_TRY(const auto size, read_number(kSizeBytes));
    while (list.size() < size) {
      QOB_CHECK(read(list.emplace_back()));
    }
    return {};
  }

  Result<void> read(ListsPerVersion& lists) {
    QOB_TRY(const auto size, read_number(kSizeBytes));
    for (std::uint64_t index = 0; index < size; ++index) {
      std::string version;
      Strings list;
      QOB_CHECK(read(version));
      QOB_CHECK(read(list));
      lists[version] = std::move(list);
    }
    return {};
  }

  Result<std::uint64_t> read_number(std::size_t length) {
    if (length > rest_.size()) {
      return fail("io error: unexpected end of file");
    }
    const std::uint64_t number = little_endian(rest_.substr(0, length));
    rest_.remove_prefix(length);
    return number;
  }

  std::string_view rest_;
};

}  // namespace

Result<std::string> serialize_settings_binary(const Settings& settings) {
  QOB_CHECK(check_storable(settings));
  Encoder encoder;
  const Settings stored = storable_form(settings);
  for_each_field(stored, [&](std::string_view, const auto& field) { encoder.write(field); });
  return encoder.bytes();
}

Result<Settings> deserialize_settings_binary(std::string_view bytes) {
  Settings settings;
  Decoder decoder(bytes);
  QOB_CHECK(try_each_field(settings, [&](std::string_view, auto& field) { return decoder.read(field); }));
  return settings;
}

}  // namespace qob
