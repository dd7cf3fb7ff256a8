#pragma once
// The compiled-in application configuration the shell runs with. The program builds it once
// (`build_app_context`) and hands it over by value; nothing in it changes afterwards.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/acl.h"
#include "shell/embedded_assets.h"

namespace zorvu::shell {

struct PackageInfo {
  std::string name;
  std::string authors;
  std::string description;
};

struct WindowConfig {
  std::string label;
  bool create = true;
  std::string page;  // embedded page, e.g. "index.html"
  std::string title;
  int width = 800;
  int height = 600;
  int min_width = 0;
  int min_height = 0;
  bool fullscreen = false;
  bool decorations = true;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool focused = true;
  bool visible = true;
  bool always_on_top = false;
  bool visible_on_all_workspaces = false;
  bool content_protected = false;
};

struct Icon {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

struct SemanticVersion {
  std::uint64_t major = 0, minor = 0, patch = 0;
  std::string pre_release;
};

struct AppConfig {
  std::string product_name;
  std::string version;
  SemanticVersion semantic_version;
  std::string identifier;
  PackageInfo package;
  std::vector<WindowConfig> windows;
  std::string content_security_policy;
  std::string sign_in_origin;  // the account sign-in page's origin, the one other the window may show
  std::string dev_url;
  std::string frontend_dist;
  std::vector<std::string> bundle_icons;
  nlohmann::json plugins;  // one member per plug-in with settings
  std::vector<Grant> grants;
  const EmbeddedAssets* assets = nullptr;
  Icon default_icon;
  std::vector<std::string_view> page_scripts;  // added to every page of the app's origin, in order
};

}  // namespace zorvu::shell
