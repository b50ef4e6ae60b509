#include "system/python/https_test_server.hpp"

#include "net/http.hpp"
#include "support/results.hpp"
#include "support/scratch.hpp"

namespace qob {
namespace {

TEST(HttpsTestServer, AnswersAClientThatTrustsItsCertificate) {
  const auto server = HttpsTestServer::start();
  ASSERT_OK(server);
  const test::Scratch scratch;
  const test::ScopedVariable trusted("SSL_CERT_FILE", scratch.write("server.pem", server->certificate()).text());

  const auto body = fetch_text({.url = fmt::format("https://127.0.0.1:{}/", server->port())});

  ASSERT_OK(body);
  EXPECT_EQ(*body, "OK");
}

}  // namespace
}  // namespace qob
