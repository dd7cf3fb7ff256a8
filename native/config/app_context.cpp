#include "config/app_context.h"

#include <charconv>
#include <stdexcept>

#include "shell/page/page_scripts.h"
#include "shell/updater/updater.h"

namespace zorvu {
namespace {

// Build settings, set by CMake.
#ifndef ZORVU_IMAGE_HOSTS
#error "ZORVU_IMAGE_HOSTS must be set by the build"
#endif
#ifndef ZORVU_DEV_URL
#error "ZORVU_DEV_URL must be set by the build"
#endif
#ifndef ZORVU_SIGN_IN_ORIGIN
#error "ZORVU_SIGN_IN_ORIGIN must be set by the build"
#endif

shell::WindowConfig main_window() {
  shell::WindowConfig window;
  window.label = "main";
  window.create = true;
  window.page = "index.html";
  window.title = "Zorvu POS";
  window.width = 1600;
  window.height = 1000;
  window.min_width = 800;
  window.min_height = 600;
  window.fullscreen = true;
  window.decorations = false;
  return window;
}

// Forms post only to the app and the sign-in; no page of another origin may frame the app.
std::string content_security_policy() {
  const std::string sign_in = ZORVU_SIGN_IN_ORIGIN;
  return "default-src 'self'; "
         "script-src 'self'; "
         "style-src 'self' 'unsafe-inline'; "
         "img-src 'self' asset: https://asset.localhost " ZORVU_IMAGE_HOSTS " data: blob:; "
         "font-src 'self' data:; "
         "connect-src 'self' https: wss: http://localhost:* ws://localhost:* http://127.0.0.1:* ws://127.0.0.1:*; "
         "frame-src 'none'; "
         "object-src 'none'; "
         "base-uri 'self'; "
         "form-action 'self'" + (sign_in.empty() ? "" : " " + sign_in) + "; "
         "frame-ancestors 'none'";
}

// "major.minor.patch[-pre]": the version is a constant, so a failure here is a build fault.
shell::SemanticVersion parse_semantic_version(std::string_view text) {
  shell::SemanticVersion version;
  std::uint64_t* parts[] = {&version.major, &version.minor, &version.patch};
  const char* at = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < 3; ++i) {
    const auto [next, error] = std::from_chars(at, end, *parts[i]);
    if (error != std::errc() || next == at) throw std::runtime_error("the version is not a semantic version");
    at = next;
    if (i < 2) {
      if (at == end || *at != '.') throw std::runtime_error("the version is not a semantic version");
      ++at;
    }
  }
  if (at != end) {
    if (*at != '-' || at + 1 == end) throw std::runtime_error("the version is not a semantic version");
    version.pre_release.assign(at + 1, end);
  }
  return version;
}

void check_address(const std::string& url) {
  if (!url.starts_with("http://") && !url.starts_with("https://")) throw std::runtime_error("bad address " + url);
}

// The window icon: 32 x 32 RGBA, a teal tile with a white "Z".
shell::Icon default_icon() {
  shell::Icon icon{32, 32, std::vector<std::uint8_t>(32 * 32 * 4)};
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const bool inside = x >= 2 && x < 30 && y >= 2 && y < 30;
      const bool bar = (y >= 7 && y < 10) || (y >= 22 && y < 25);
      const bool diagonal = y >= 10 && y < 22 && std::abs((x - 8) - (21 - y) * 16 / 12) <= 1;
      const bool mark = x >= 8 && x < 24 && (bar || diagonal);
      std::uint8_t* p = &icon.rgba[static_cast<std::size_t>((y * 32 + x) * 4)];
      if (!inside) {
        p[0] = p[1] = p[2] = p[3] = 0;
      } else if (mark) {
        p[0] = p[1] = p[2] = 255;
        p[3] = 255;
      } else {
        p[0] = 0x0f;
        p[1] = 0x8b;
        p[2] = 0x8d;
        p[3] = 255;
      }
    }
  }
  return icon;
}

}  // namespace

shell::AppConfig build_app_context(const shell::EmbeddedAssets& assets) {
  shell::AppConfig config;
  config.product_name = "Zorvu POS";
  config.version = "0.1.0";
  config.identifier = "com.zorvu.pos";
  config.windows.push_back(main_window());
  config.content_security_policy = content_security_policy();
  config.sign_in_origin = ZORVU_SIGN_IN_ORIGIN;
  config.dev_url = ZORVU_DEV_URL;
  check_address(config.dev_url);
  config.frontend_dist = "../dist";
  config.bundle_icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns",
                         "icons/icon.ico"};
  config.plugins = nlohmann::json::object();
  // The updater's endpoint and public key are build settings of the updater itself.
  config.plugins["updater"] = nlohmann::json::parse(updater::settings_json(updater::compiled_settings()));
  config.package = {"zorvu-pos", "Halvex", "Zorvu POS Terminal"};
  config.semantic_version = parse_semantic_version(config.version);
  const auto grants = window_grants();
  config.grants.assign(grants.begin(), grants.end());
  config.assets = &assets;
  config.default_icon = default_icon();
  config.page_scripts = {shell::page::core_js, shell::page::process_js, shell::page::updater_js};
  return config;
}

}  // namespace zorvu
