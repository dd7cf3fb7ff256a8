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

TEST(Navigation, OnlyTheAnnouncedSignInOriginOpensBesidesTheConfiguredOne) {
  NavigationFilter filter("zorvu://pos", "");
  // Shaped like the app's hand-off, but nobody announced this origin.
  for (const char* address : {"http://10.0.0.5:4780/signin?redirect=pos", "http://127.0.0.1:8000/x?redirect=pos"}) {
    EXPECT_FALSE(filter.allows(address, Kind::other)) << address;
  }
  filter.announce("http://10.0.0.5:4780");
  EXPECT_TRUE(filter.allows("http://10.0.0.5:4780/signin?redirect=pos", Kind::other));
  // The sign-in page goes about its own origin, and nowhere else.
  EXPECT_TRUE(filter.allows("http://10.0.0.5:4780/signin/session", Kind::form));
  EXPECT_FALSE(filter.allows("http://10.0.0.6:4780/signin?redirect=pos", Kind::other));
  EXPECT_FALSE(filter.allows("http://127.0.0.1:8000/x?redirect=pos", Kind::other));
  EXPECT_FALSE(filter.allows("http://user@10.0.0.5:4780/signin", Kind::other));
  EXPECT_TRUE(filter.allows("zorvu://pos/#token=abc", Kind::other));
  // A server chosen again, or none: the earlier origin is closed.
  filter.announce("");
  EXPECT_FALSE(filter.allows("http://10.0.0.5:4780/signin?redirect=pos", Kind::other));
}

TEST(Navigation, TellsTheAppsOwnOrigin) {
  const NavigationFilter filter("zorvu://pos", "https://accounts.zorvu.app");
  EXPECT_TRUE(filter.is_app("zorvu://pos/settings"));
  EXPECT_FALSE(filter.is_app("https://accounts.zorvu.app/"));
  EXPECT_FALSE(filter.is_app("zorvu://pos.elsewhere/"));
  EXPECT_FALSE(filter.is_app("about:blank"));
}

}  // namespace
}  // namespace zorvu::shell
