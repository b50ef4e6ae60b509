/*
 * Makes a throwaway key and self-signed certificate, listens on loopback and serves a single TLS
 * client from a background thread. `start` prepares all of this on the caller's thread, then moves
 * the listener and the TLS configuration into the worker, which shares nothing with the returned
 * object, so that object can be moved freely. The worker polls for a client, answers it and ends;
 * destroying the object requests a stop and joins.
 */
#include "system/python/https_test_server.hpp"

#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <array>
#include <memory>

#include "base/log.hpp"
#include "host/loopback.hpp"

namespace qob {
namespace {

using namespace std::chrono_literals;

constexpr long kSecondsPerDay = 86'400;
constexpr std::string_view kResponse = "HTTP/1.0 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nOK";

template <class T>
using Owned = std::unique_ptr<T, void (*)(T*)>;

Owned<EVP_PKEY> generate_key() {
  const Owned<EVP_PKEY_CTX> generator(EVP_PKEY_CTX_new_id(EVP_PKEY_EC, nullptr), EVP_PKEY_CTX_free);
  EVP_PKEY* key = nullptr;
  // These calls report failure as zero or a negative number. When a step fails, `key` stays null,
  // and `make_server_configuration` tests for that.
  if (generator && EVP_PKEY_keygen_init(generator.get()) > 0 &&
      EVP_PKEY_CTX_set_ec_paramgen_curve_nid(generator.get(), NID_X9_62_prime256v1) > 0) {
    EVP_PKEY_keygen(generator.get(), &key);
  }
  return {key, EVP_PKEY_free};
}

bool make_self_signed(X509* certificate, EVP_PKEY* key) {
  // A client matches the host it asked for against these names, so both ways to address the server
  // are listed.
  const Owned<X509_EXTENSION> names(
      X509V3_EXT_nconf_nid(nullptr, nullptr, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1"), X509_EXTENSION_free);
  X509_NAME* subject = X509_get_subject_name(certificate);
  const auto* common_name = reinterpret_cast<const unsigned char*>("localhost");
  // Issuer and subject are the same name, as self-signing needs, and the validity runs from a day
  // before now to a day after. Signing comes last because the signature covers the fields set
  // before it.
  return names && X509_set_version(certificate, X509_VERSION_3) &&
         ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1) &&
         X509_gmtime_adj(X509_getm_notBefore(certificate), -kSecondsPerDay) &&
         X509_gmtime_adj(X509_getm_notAfter(certificate), kSecondsPerDay) &&
         X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC, common_name, -1, -1, 0) &&
         X509_set_issuer_name(certificate, subject) && X509_add_ext(certificate, names.get(), -1) &&
         X509_set_pubkey(certificate, key) && X509_sign(certificate, key, EVP_sha256()) > 0;
}

Result<Owned<SSL_CTX>> make_server_configuration() {
  const auto key = generate_key();
  const Owned<X509> certificate(X509_new(), X509_free);
  Owned<SSL_CTX> configuration(SSL_CTX_new(TLS_server_method()), SSL_CTX_free);
  // The configuration takes its own references to certificate and key, so the local owners can
  // release theirs on return.
  if (!key || !certificate || !configuration || !make_self_signed(certificate.get(), key.get()) ||
      !SSL_CTX_use_certificate(configuration.get(), certificate.get()) ||
      !SSL_CTX_use_PrivateKey(configuration.get(), key.get())) {
    return fail("could not make a certificate");
  }
  return configuration;
}

std::string to_pem(X509* certificate) {
  const Owned<BIO> memory(BIO_new(BIO_s_mem()), BIO_free_all);
  PEM_write_bio_X509(memory.get(), certificate);
  char* text = nullptr;
  // `text` points into the BIO's buffer, so the string has to be copied out before `memory` frees
  // it.
  const long length = BIO_get_mem_data(memory.get(), &text);
  return {text, text + length};
}

/// Only the client's view decides the check, so what goes wrong with it here is not looked at.
void answer(const Socket& client, SSL_CTX* configuration) {
  const Owned<SSL> connection(SSL_new(configuration), SSL_free);
  if (!connection || !SSL_set_fd(connection.get(), static_cast<int>(client.native()))) {
    log::warn("local TLS test server: could not create the server connection");
    return;
  }
  // There is no separate handshake call: in accept state the first `SSL_read` performs it.
  SSL_set_accept_state(connection.get());
  std::array<char, 1024> request{};
  SSL_read(connection.get(), request.data(), static_cast<int>(request.size()));
  SSL_write(connection.get(), kResponse.data(), static_cast<int>(kResponse.size()));
}

void run_https_test_server(const std::stop_token& stop, const Socket& listener, const Owned<SSL_CTX>& configuration) {
  while (!stop.stop_requested()) {
    const auto client = listener.accept(100ms);
    if (!client) {
      log::warn("local TLS test server: accept failed: {}", client.error());
      return;
    }
    // Empty means that nobody connected within the 100 ms; the loop then looks at the stop token
    // again.
    if (*client) {
      (*client)->limit_waits(5s);
      answer(**client, configuration.get());
      return;
    }
  }
}

}  // namespace

Result<HttpsTestServer> HttpsTestServer::start() {
  QOB_TRY(auto configuration, make_server_configuration());
  QOB_TRY(auto listener, Socket::listen_on_loopback());

  HttpsTestServer server;
  // Port and certificate have to be read before `listener` and `configuration` are moved into the
  // thread.
  QOB_TRY(server.port_, listener.port());
  server.certificate_ = to_pem(SSL_CTX_get0_certificate(configuration.get()));
  server.thread_ = std::jthread(run_https_test_server, std::move(listener), std::move(configuration));
  return server;
}

}  // namespace qob
