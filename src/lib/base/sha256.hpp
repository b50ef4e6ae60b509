#pragma once

#include <memory>
#include <string>
#include <string_view>

struct evp_md_ctx_st;

namespace qob {

/// A digest of bytes that arrive in pieces.
class Sha256 {
 public:
  Sha256();

  void update(std::string_view bytes);
  /// The digest as 64 lower-case hexadecimal digits. Nothing may be added afterwards.
  std::string finish();

 private:
  std::unique_ptr<evp_md_ctx_st, void (*)(evp_md_ctx_st*)> context_;
};

std::string sha256_hex(std::string_view bytes);

}  // namespace qob
