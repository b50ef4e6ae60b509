/*
 * Starts OpenSSL without registering its cleanup for process exit.
 */
#include "base/openssl.hpp"

#include <openssl/crypto.h>

namespace qob {

void start_openssl() {
  OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
}

}  // namespace qob
