#pragma once
// Where the window's main frame may go. The window is borderless and full-screen, with no
// address bar to tell the operator where it is or to get back, so it stays on the app's origin
// but for the account sign-in: the configured sign-in origin, and the sign-in origin of the
// self-hosted server the page chose, as the page announced it. An address merely shaped like
// the app's hand-off ("...?redirect=pos") opens nothing.
#include <string>
#include <string_view>

namespace zorvu::shell {

// How a navigation was started, as the web view tells it.
enum class NavigationKind { other, link, form, back_forward, reload };

class NavigationFilter {
 public:
  NavigationFilter(std::string app_origin, std::string sign_in_origin);

  // Whether the main frame may load `target`.
  bool allows(std::string_view target, NavigationKind kind) const;
  // Whether `target` is on the app's own origin.
  bool is_app(std::string_view target) const;
  // The chosen server's sign-in origin; empty for none.
  void announce(std::string origin) { announced_origin_ = std::move(origin); }

 private:
  std::string app_origin_;
  std::string sign_in_origin_;    // configured; empty: none
  std::string announced_origin_;  // announced by the page; empty: none
};

}  // namespace zorvu::shell
