#include <gtest/gtest.h>

#include "config/app_context.h"
#include "shell/csp.h"

namespace zorvu::shell {
namespace {

std::function<std::uint64_t()> counting_nonces() {
  auto next = std::make_shared<std::uint64_t>(41);
  return [next] { return ++*next; };
}

std::vector<std::string> sources_of(const std::string& policy, const std::string& directive) {
  for (auto& [name, sources] : parse_policy(policy)) {
    if (name == directive) return sources;
  }
  return {};
}

}  // namespace

TEST(Csp, ParsesAndWritesDirectives) {
  const auto directives = parse_policy("default-src 'self';  script-src 'self'  https://a ; ;img-src data:");
  ASSERT_EQ(directives.size(), 3u);
  EXPECT_EQ(directives[1].first, "script-src");
  EXPECT_EQ(directives[1].second, (std::vector<std::string>{"'self'", "https://a"}));
  EXPECT_EQ(write_policy(directives), "default-src 'self'; script-src 'self' https://a; img-src data:");
}

TEST(Csp, TheConfiguredPolicyHasItsDirectivesInOrder) {
  const AppConfig config = [] {
    static const EmbeddedAsset none[] = {{"", ""}};
    static const EmbeddedAssets assets{[](std::string_view) -> const EmbeddedAsset* { return nullptr; },
                                       std::span<const EmbeddedAsset>(none, 0), {}, {}};
    return build_app_context(assets);
  }();
  const std::string& policy = config.content_security_policy;
  std::vector<std::string> names;
  for (const auto& directive : parse_policy(policy)) names.push_back(directive.first);
  EXPECT_EQ(names, (std::vector<std::string>{"default-src", "script-src", "style-src", "img-src", "font-src",
                                             "connect-src", "frame-src", "object-src", "base-uri",
                                             "form-action", "frame-ancestors"}));
  EXPECT_EQ(sources_of(policy, "script-src"), std::vector<std::string>{"'self'"});
  EXPECT_EQ(sources_of(policy, "style-src"), (std::vector<std::string>{"'self'", "'unsafe-inline'"}));
  EXPECT_EQ(sources_of(policy, "frame-src"), std::vector<std::string>{"'none'"});
  EXPECT_EQ(sources_of(policy, "form-action"), (std::vector<std::string>{"'self'", config.sign_in_origin}));
  EXPECT_TRUE(config.sign_in_origin.starts_with("http")) << config.sign_in_origin;
  EXPECT_EQ(sources_of(policy, "frame-ancestors"), std::vector<std::string>{"'none'"});
  const auto connect = sources_of(policy, "connect-src");
  for (const char* source : {"'self'", "https:", "wss:", "http://127.0.0.1:*", "ws://localhost:*"}) {
    EXPECT_NE(std::find(connect.begin(), connect.end(), source), connect.end()) << source;
  }
  const auto img = sources_of(policy, "img-src");
  EXPECT_EQ(img.front(), "'self'");
  EXPECT_EQ(std::count_if(img.begin(), img.end(), [](const std::string& s) { return s.starts_with("https://"); }), 3);
  EXPECT_EQ(img.back(), "blob:");
}

TEST(Csp, AddsSelfAndTheScriptHashesToScriptSrc) {
  const std::string_view hashes[] = {"'sha256-AAA='", "'sha256-BBB='"};
  const auto page = page_policy("default-src 'self'; script-src https://x; style-src 'self'", "<p>hi</p>", {}, hashes,
                                counting_nonces());
  EXPECT_EQ(page.page, "<p>hi</p>");
  EXPECT_EQ(page.header, "default-src 'self'; script-src https://x 'self' 'sha256-AAA=' 'sha256-BBB='; style-src 'self'");
}

TEST(Csp, FillsEveryNoncePlaceholderWithAFreshNumber) {
  const std::string text = "<script nonce=\"__ZORVU_SCRIPT_NONCE__\"></script><script nonce=\"__ZORVU_SCRIPT_NONCE__\">"
                           "</script><style nonce=\"__ZORVU_STYLE_NONCE__\"></style>";
  const CspHash inline_style{HashKind::style, "'sha256-CCC='"};
  const auto page = page_policy("script-src 'self'", text, {&inline_style, 1}, {}, counting_nonces());
  EXPECT_EQ(page.page, "<script nonce=\"42\"></script><script nonce=\"43\"></script><style nonce=\"44\"></style>");
  EXPECT_EQ(page.header, "script-src 'self' 'nonce-42' 'nonce-43'; style-src 'self' 'nonce-44' 'sha256-CCC='");
}

TEST(Csp, LeavesThePolicyAloneWithNothingToAdd) {
  const auto page = page_policy("default-src 'self'; style-src 'self' 'unsafe-inline'", "x", {}, {}, counting_nonces());
  EXPECT_EQ(page.header, "default-src 'self'; style-src 'self' 'unsafe-inline'");
}

}  // namespace zorvu::shell
