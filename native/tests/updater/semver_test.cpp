#include "shell/updater/semver.h"

#include <gtest/gtest.h>

namespace zorvu::updater {
namespace {

int order(const char* a, const char* b) {
  auto left = parse_version(a);
  auto right = parse_version(b);
  EXPECT_TRUE(left.ok()) << a;
  EXPECT_TRUE(right.ok()) << b;
  if (!left || !right) return 99;
  const auto c = compare_versions(left.value(), right.value());
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

TEST(SemanticVersion, OrdersByPrecedence) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  const Case cases[] = {
      {"0.1.0", "0.1.0", 0},
      {"0.1.1", "0.1.0", 1},
      {"0.2.0", "0.1.9", 1},
      {"1.0.0", "0.99.99", 1},
      {"0.10.0", "0.9.0", 1},  // numbers, not text
      {"0.1.0", "0.1.0-rc.1", 1},  // a pre-release comes before its release
      {"1.0.0-alpha", "1.0.0-alpha.1", -1},
      {"1.0.0-alpha.1", "1.0.0-alpha.beta", -1},  // numeric before alphanumeric
      {"1.0.0-alpha.beta", "1.0.0-beta", -1},
      {"1.0.0-beta.2", "1.0.0-beta.11", -1},
      {"1.0.0-beta.11", "1.0.0-rc.1", -1},
      {"1.0.0-rc.1", "1.0.0", -1},
      {"0.1.0+build.7", "0.1.0", 0},  // build metadata never counts
      {"v0.2.0", "0.2.0", 0},
      {"18446744073709551615.0.0", "18446744073709551614.9.9", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(order(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST(SemanticVersion, RefusesWhatIsNotOne) {
  for (const char* text : {"", "0.1", "0.1.0.0", "01.1.0", "0.01.0", "0.1.x", "0.1.0-", "0.1.0-rc..1", "0.1.0-01",
                           "0.1.0+", "0.1.0+a..b", " 0.1.0", "0.1.0 ", "-1.0.0", "18446744073709551616.0.0",
                           "0.1.0-r\xc3\xa9"}) {
    auto parsed = parse_version(text);
    EXPECT_FALSE(parsed.ok()) << '"' << text << '"';
    if (!parsed) {
      EXPECT_NE(parsed.error().find("invalid version"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace zorvu::updater
