#include <gtest/gtest.h>

#include "config/app_context.h"
#include "shell/origin.h"
#include "shell/page/page_scripts.h"

namespace zorvu::shell {
const EmbeddedAssets& fixture_assets();

TEST(AppContext, HoldsTheIdentityAndTheOneWindow) {
  const AppConfig config = build_app_context(fixture_assets());
  EXPECT_EQ(config.product_name, "Zorvu POS");
  EXPECT_EQ(config.version, "0.1.0");
  EXPECT_EQ(config.semantic_version.minor, 1u);
  EXPECT_EQ(config.identifier, "com.zorvu.pos");
  ASSERT_EQ(config.windows.size(), 1u);
  const WindowConfig& window = config.windows[0];
  EXPECT_EQ(window.label, "main");
  EXPECT_EQ(window.title, "Zorvu POS");
  EXPECT_EQ(std::tie(window.width, window.height, window.min_width, window.min_height),
            std::make_tuple(1600, 1000, 800, 600));
  EXPECT_TRUE(window.fullscreen);
  EXPECT_FALSE(window.decorations);
  EXPECT_EQ(config.default_icon.rgba.size(), 4096u);
  EXPECT_EQ(config.assets, &fixture_assets());
}

TEST(AppContext, CarriesTheUpdaterSettings) {
  const AppConfig config = build_app_context(fixture_assets());
  const nlohmann::json& updater = config.plugins.at("updater");
  ASSERT_EQ(updater.at("endpoints").size(), 1u);
  const std::string endpoint = updater.at("endpoints")[0];
  EXPECT_TRUE(endpoint.starts_with("https://"));
  EXPECT_TRUE(endpoint.ends_with("/latest.json"));
  EXPECT_EQ(updater.at("pubkey").get<std::string>().size(), 152u);
  EXPECT_EQ(updater.at("windows").at("installMode"), "passive");
}

TEST(AppContext, ListsThePageScriptsInTheirOrder) {
  const AppConfig config = build_app_context(fixture_assets());
  ASSERT_EQ(config.page_scripts.size(), 3u);
  EXPECT_NE(config.page_scripts[0].find("__ZORVU__"), std::string_view::npos);
  EXPECT_NE(config.page_scripts[1].find("plugin:process|restart"), std::string_view::npos);
  EXPECT_NE(config.page_scripts[2].find("plugin:updater|download_and_install"), std::string_view::npos);
}

TEST(PageScripts, WriteTheKeyIntoTheTransportOnly) {
  const std::string script = page::ipc_script("0123456789abcdefghij");
  EXPECT_NE(script.find("'0123456789abcdefghij'"), std::string::npos);
  EXPECT_EQ(script.find("@@ZORVU_COMMAND_KEY@@"), std::string::npos);
  EXPECT_NE(page::ipc_js.find("@@ZORVU_COMMAND_KEY@@"), std::string_view::npos);
}

TEST(Origin, IsSchemeHostAndPort) {
  EXPECT_EQ(origin_of("zorvu://pos/settings?x#y"), "zorvu://pos");
  EXPECT_EQ(origin_of("ZORVU://POS"), "zorvu://pos");
  EXPECT_EQ(origin_of("https://user@signin.zorvu.app:8443/login"), "https://signin.zorvu.app:8443");
  EXPECT_EQ(origin_of("zorvu://pos.evil.example/"), "zorvu://pos.evil.example");
  EXPECT_EQ(origin_of("about:blank"), "");
  EXPECT_EQ(origin_of(""), "");
}

}  // namespace zorvu::shell
