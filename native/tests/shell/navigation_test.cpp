#include "shell/navigation.h"

#include <gtest/gtest.h>

namespace zorvu::shell {
namespace {

using Kind = NavigationKind;

TEST(Navigation, TheWindowStaysOnTheAppButForTheSignIn) {
  NavigationFilter filter("zorvu://pos", "https://accounts.zorvu.app");
  struct Case {
    const char* target;
    Kind kind;
    bool allowed;
  };
  const Case cases[] = {
      {"zorvu://pos/", Kind::other, true},
      {"zorvu://pos/settings?tab=2#top", Kind::link, true},
      {"ZORVU://POS/receipt", Kind::form, true},
      {"https://accounts.zorvu.app/login", Kind::link, true},
      {"https://accounts.zorvu.app/session", Kind::form, true},
      {"http://127.0.0.1:8000/", Kind::form, false},
      {"http://127.0.0.1:8000/", Kind::link, false},
      {"http://127.0.0.1:8000/", Kind::other, false},
      {"https://accounts.zorvu.app.evil.example/", Kind::other, false},
      {"zorvu://other/", Kind::other, false},
      {"about:blank", Kind::other, false},
      {"data:text/html,<p>x</p>", Kind::other, false},
      {"file:///etc/passwd", Kind::other, false},
  };
  for (const Case& c : cases) EXPECT_EQ(filter.allows(c.target, c.kind), c.allowed) << c.target;
}

TEST(Navigation, TheAppsHandOffOpensASelfHostedSignInUntilTheWindowIsBack) {
  NavigationFilter filter("zorvu://pos", "");
  EXPECT_FALSE(filter.allows("http://10.0.0.5:4780/signin", Kind::other));
  // A link or a form cannot make the hand-off.
  EXPECT_FALSE(filter.allows("http://10.0.0.5:4780/signin?redirect=pos", Kind::link));
  EXPECT_FALSE(filter.allows("http://10.0.0.5:4780/signin?redirect=pos", Kind::form));
  EXPECT_TRUE(filter.allows("http://10.0.0.5:4780/signin?redirect=pos", Kind::other));
  // The sign-in page goes about its own origin, and nowhere else.
  EXPECT_TRUE(filter.allows("http://10.0.0.5:4780/signin/session", Kind::form));
  EXPECT_FALSE(filter.allows("http://10.0.0.6:4780/signin", Kind::link));
  EXPECT_TRUE(filter.allows("zorvu://pos/#token=abc", Kind::other));
  // Back on the app, the sign-in origin is closed again.
  EXPECT_FALSE(filter.allows("http://10.0.0.5:4780/signin/session", Kind::link));
}

TEST(Navigation, ReadsTheHandOffAddressStrictly) {
  for (const char* address : {"http://10.0.0.5:4780?redirect=pos", "https://sign.example/signin?redirect=pos",
                              "http://127.0.0.1:4780/?redirect=pos"}) {
    EXPECT_TRUE(is_sign_in_hand_off(address)) << address;
  }
  for (const char* address : {"http://10.0.0.5/?redirect=pos&next=x", "http://10.0.0.5/?redirect=pos#x",
                              "http://10.0.0.5/?redirect=kds", "http://user@10.0.0.5/?redirect=pos",
                              "ftp://10.0.0.5/?redirect=pos", "zorvu://pos/?redirect=pos", "http://10.0.0.5/signin"}) {
    EXPECT_FALSE(is_sign_in_hand_off(address)) << address;
  }
}

}  // namespace
}  // namespace zorvu::shell
