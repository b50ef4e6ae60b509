#include "gui/shell/page_files.hpp"

#include "support/results.hpp"

namespace qob::gui {
namespace {

/// A Brotli stream that holds `bytes` in one uncompressed block.
std::string stored(std::string_view bytes) {
  const auto header = (bytes.size() - 1) << 4 | 1 << 20;
  return std::string{char(header), char(header >> 8), char(header >> 16)}.append(bytes) + '\3';
}

TEST(PageFiles, ARequestFindsItsFileOrElseThePage) {
  const std::string page = "<!doctype html>", script = "run()", font("OTTO\0...", 8), help = "<html>help";
  const std::string streams[] = {stored(page), stored(script), stored(font), stored(help)};
  const EmbeddedFile files[] = {{"index.html", streams[0]},
                                {"assets/a-1.js", streams[1]},
                                {"assets/face.otf", streams[2]},
                                {"help/index.html", streams[3]}};
  const std::tuple<std::string, std::string, std::string> cases[] = {
      {"", page, "text/html"},
      {"/index", page, "text/html"},
      {"/help/", help, "text/html"},
      {"/assets/a%2D1.js?v=/x#top", script, "text/javascript"},
      {"/assets/face.otf", font, "application/font-sfnt"},
      {"/assets/missing.js", page, "text/html"},
      {"/../../etc/passwd%", page, "text/html"},
  };
  for (const auto& [path, body, content_type] : cases) {
    const auto response = serve_page_file(files, kPageOrigin + path);
    EXPECT_EQ(std::tie(response.status, response.body, response.content_type), std::tuple(200U, body, content_type))
        << path;
  }
}

TEST(PageFiles, AMissingPageOrACutFileIsAnError) {
  const auto cut = stored("0123456789").substr(0, 8);
  const EmbeddedFile files[] = {{"cut.js", cut}};
  EXPECT_EQ(serve_page_file(files, "qob://localhost/other").body, "asset not found: other");
  EXPECT_EQ(serve_page_file(files, "qob://localhost/cut.js").status, 500U);
}

TEST(PageFiles, OnlyTheExactOriginIsThePage) {
  for (const auto* url : {"qob://localhost", "qob://localhost/index.html#/wizard"}) {
    EXPECT_TRUE(is_page_url(url)) << url;
  }
  for (const auto* url : {"qob://localhost.evil.example/", "qob://localhost@evil.example/", "qob://localhost:81/",
                          "http://localhost/", "file:///tmp/dropped.html", "about:blank", ""}) {
    EXPECT_FALSE(is_page_url(url)) << url;
  }
}

}  // namespace
}  // namespace qob::gui
