#include <gtest/gtest.h>

#include <map>
#include <set>

#include "config/app_context.h"
#include "shell/acl.h"

namespace zorvu::shell {

TEST(Acl, ParsesPluginCommandNames) {
  const auto parsed = parse_plugin_command("plugin:process|exit");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->plugin, "process");
  EXPECT_EQ(parsed->command, "exit");
  for (const char* name : {"print_receipt", "plugin:process", "plugin:|exit", "plugin:process|", "Plugin:app|name"}) {
    EXPECT_FALSE(parse_plugin_command(name)) << name;
  }
}

TEST(Acl, HoldsTheWindowsNinetyEightGrantsBySet) {
  const auto grants = window_grants();
  EXPECT_EQ(grants.size(), 98u);
  std::map<std::string_view, int> per_set;
  std::set<std::pair<std::string_view, std::string_view>> distinct;
  for (const Grant& grant : grants) {
    EXPECT_EQ(grant.window, "main");
    ++per_set[grant.plugin];
    distinct.insert({grant.plugin, grant.command});
  }
  EXPECT_EQ(distinct.size(), 98u);
  const std::map<std::string_view, int> expected{{"window", 29}, {"menu", 22},   {"tray", 12},    {"app", 8},
                                                 {"path", 8},    {"image", 5},   {"event", 4},    {"webview", 4},
                                                 {"updater", 4}, {"process", 1}, {"resources", 1}};
  EXPECT_EQ(per_set, expected);
}

TEST(Acl, GrantsRestartButNotExitAndOnlyToTheMainWindow) {
  const Acl acl(window_grants());
  struct Case {
    const char* window;
    const char* name;
    bool allowed;
  };
  const Case cases[] = {
      {"main", "plugin:process|restart", true},
      {"main", "plugin:process|exit", false},
      {"main", "plugin:app|version", true},
      {"main", "plugin:updater|download_and_install", true},
      {"main", "plugin:event|listen", true},
      {"main", "plugin:window|is_fullscreen", true},
      {"main", "plugin:window|close", false},
      {"main", "plugin:window|set_fullscreen", false},
      {"main", "plugin:shell|open", false},
      {"other", "plugin:app|version", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(acl.allows(c.window, *parse_plugin_command(c.name)), c.allowed) << c.window << " " << c.name;
  }
}

TEST(Acl, RefusalCarriesTheCommandName) {
  EXPECT_EQ(not_allowed_text("plugin:process|exit"), "Command plugin:process|exit not allowed by ACL");
}

}  // namespace zorvu::shell
