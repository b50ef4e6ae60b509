/*
 * Hashes bytes through one OpenSSL context: construction sets it up, updates feed it in order, and
 * `finish` closes it. `sha256_hex` runs that sequence for bytes already in memory.
 */
#include "base/sha256.hpp"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <array>

#include "base/openssl.hpp"
#include "base/text.hpp"

namespace qob {

Sha256::Sha256() : context_(EVP_MD_CTX_new(), EVP_MD_CTX_free) {
  start_openssl();
  EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr);
}

void Sha256::update(std::string_view bytes) {
  EVP_DigestUpdate(context_.get(), bytes.data(), bytes.size());
}

std::string Sha256::finish() {
  std::array<char, SHA256_DIGEST_LENGTH> digest{};
  // The length is not asked for, as SHA-256 always fills 32 bytes.
  EVP_DigestFinal_ex(context_.get(), reinterpret_cast<unsigned char*>(digest.data()), nullptr);
  return to_hex({digest.data(), digest.size()});
}

std::string sha256_hex(std::string_view bytes) {
  Sha256 digest;
  digest.update(bytes);
  return digest.finish();
}

}  // namespace qob
