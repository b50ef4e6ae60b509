#pragma once

#include <cstdint>
#include <string>
#include <thread>

#include "base/result.hpp"

namespace qob {

/// Answers "OK" to one client on 127.0.0.1, over TLS with a certificate made for the purpose. It ends with the object.
class HttpsTestServer {
 public:
  static Result<HttpsTestServer> start();

  [[nodiscard]] std::uint16_t port() const { return port_; }
  /// In PEM form.
  [[nodiscard]] const std::string& certificate() const { return certificate_; }

 private:
  HttpsTestServer() = default;

  std::uint16_t port_ = 0;
  std::string certificate_;
  std::jthread thread_;
};

}  // namespace qob
