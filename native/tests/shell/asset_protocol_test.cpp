#include <gtest/gtest.h>

#include <sodium.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "shell/asset_protocol.h"

namespace zorvu::shell {
const EmbeddedAssets& fixture_assets();

namespace {

constexpr const char* kPolicy = "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'";

std::string fixture_file(const std::string& relative) {
  std::ifstream in(std::filesystem::path(ZORVU_FIXTURE_SITE) / relative, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string sha256_source(const std::string& bytes) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  char base64[64];
  sodium_bin2base64(base64, sizeof base64, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
  return "'sha256-" + std::string(base64) + "'";
}

AssetProtocol protocol() {
  return AssetProtocol(fixture_assets(), kPolicy, [] { return std::uint64_t{7}; });
}

}  // namespace

TEST(AssetTable, FindsEveryFileUnderItsExactKey) {
  const EmbeddedAssets& assets = fixture_assets();
  EXPECT_EQ(assets.entries.size(), 9u);
  for (const EmbeddedAsset& entry : assets.entries) {
    ASSERT_EQ(assets.find(entry.key), &entry) << entry.key;
    EXPECT_EQ(brotli_decompress(entry.compressed), fixture_file(std::string(entry.key.substr(1)))) << entry.key;
  }
  for (const char* absent : {"", "/", "index.html", "/INDEX.html", "/index.htm", "/assets", "/assets/"}) {
    EXPECT_EQ(assets.find(absent), nullptr) << absent;
  }
}

TEST(AssetTable, HashesEveryScriptAndEachPagesInlineBlocks) {
  const EmbeddedAssets& assets = fixture_assets();
  ASSERT_EQ(assets.script_hashes.size(), 2u);
  std::vector<std::string> expected{sha256_source(fixture_file("assets/index-3f2a.js")),
                                    sha256_source(fixture_file("assets/lib-9c1d.js"))};
  EXPECT_EQ(std::vector<std::string>(assets.script_hashes.begin(), assets.script_hashes.end()), expected);
  EXPECT_TRUE(assets.hashes_of("/index.html").empty());
  const auto docs = assets.hashes_of("/docs/index.html");
  ASSERT_EQ(docs.size(), 2u);
  EXPECT_EQ(docs[0].kind, HashKind::script);
  EXPECT_EQ(docs[0].source, sha256_source("window.inline = 1;"));
  EXPECT_EQ(docs[1].kind, HashKind::style);
  EXPECT_EQ(docs[1].source, sha256_source("p{color:red}"));
}

TEST(AssetProtocol, ResolvesPathsWithItsFourTries) {
  struct Case {
    const char* path;
    const char* key;
  };
  const Case cases[] = {
      {"", "/index.html"},
      {"/", "/index.html"},
      {"/index", "/index.html"},
      {"/index.html", "/index.html"},
      {"/settings", "/index.html"},
      {"/kds/orders?tab=2", "/index.html"},
      {"/docs", "/docs/index.html"},
      {"/docs/", "/docs/index.html"},
      {"/ASSETS/index-3f2a.js", "/index.html"},
      {"/assets/index-3f2a.js", "/assets/index-3f2a.js"},
      {"/assets//index-3f2a.js", "/assets/index-3f2a.js"},
      {"/a%20b.txt", "/a b.txt"},
      {"/version.json?x=1", "/version.json"},
      {"/assets/../version.json", "/index.html"},
  };
  for (const Case& c : cases) {
    const EmbeddedAsset* hit = resolve_asset(fixture_assets(), c.path);
    ASSERT_NE(hit, nullptr) << c.path;
    EXPECT_EQ(hit->key, c.key) << c.path;
  }
}

TEST(AssetProtocol, KeepsDotComponentsAndDecodesPercentEscapes) {
  EXPECT_EQ(asset_key(""), "/index.html");
  EXPECT_EQ(asset_key("/a/./b/../c"), "/a/./b/../c");
  EXPECT_EQ(percent_decode("%41%2f%zz%"), "A/%zz%");
  EXPECT_EQ(percent_decode("%ff"), "\xef\xbf\xbd");
}

TEST(AssetProtocol, AnswersThePageWithItsPolicy) {
  for (const char* path : {"", "/", "/index", "/settings", "/Assets/Index-3F2A.js"}) {
    const auto response = protocol().answer(path);
    ASSERT_TRUE(response) << path;
    EXPECT_EQ(response->key, "/index.html");
    EXPECT_EQ(response->content_type, "text/html");
    EXPECT_EQ(response->body, fixture_file("index.html"));
    ASSERT_TRUE(response->policy);
    EXPECT_EQ(*response->policy, std::string("default-src 'self'; script-src 'self' ") +
                                     std::string(fixture_assets().script_hashes[0]) + " " +
                                     std::string(fixture_assets().script_hashes[1]) +
                                     "; style-src 'self' 'unsafe-inline'");
  }
}

TEST(AssetProtocol, AnswersTheCoreScriptWithoutAPolicy) {
  const auto response = protocol().answer("/assets/index-3f2a.js");
  ASSERT_TRUE(response);
  EXPECT_EQ(response->body, "console.log(\"core\");\n");
  EXPECT_EQ(response->content_type, "text/javascript");
  EXPECT_FALSE(response->policy);
}

TEST(AssetProtocol, FillsNoncesAndAddsInlineHashesOnOtherPages) {
  const auto response = protocol().answer("/docs");
  ASSERT_TRUE(response);
  EXPECT_NE(response->body.find("nonce=\"7\""), std::string::npos);
  EXPECT_NE(response->policy->find("script-src 'self' 'nonce-7' " + sha256_source("window.inline = 1;")),
            std::string::npos);
  EXPECT_NE(response->policy->find("style-src 'self' 'unsafe-inline' " + sha256_source("p{color:red}")),
            std::string::npos);
}

TEST(AssetProtocol, TypesContentByExtensionOrLeadingBytes) {
  struct Case {
    const char* path;
    const char* type;
  };
  for (const Case& c : {Case{"/logo.png", "image/png"}, Case{"/info.svg", "image/svg+xml"},
                        Case{"/version.json", "application/json"}, Case{"/assets/index-77aa.css", "text/css"},
                        Case{"/a b.txt", "text/plain"}}) {
    EXPECT_EQ(protocol().answer(c.path)->content_type, c.type) << c.path;
  }
  EXPECT_EQ(content_type_of("/fonts/Inter.ttf", std::string("\x00\x01\x00\x00rest", 8)), "font/ttf");
  EXPECT_EQ(content_type_of("/videos/Register.mp4", std::string("\x00\x00\x00\x18" "ftypmp42", 12)), "video/mp4");
  EXPECT_EQ(content_type_of("/x.bin", "??"), "application/octet-stream");
}

}  // namespace zorvu::shell
