#pragma once
// Where the window's main frame may go. The window is borderless and full-screen, with no
// address bar to tell the operator where it is or to get back, so it stays on the app's origin
// but for the account sign-in: the configured sign-in origin, and the origin the app itself
// sends the operator to (its hand-off address "<sign-in address>?redirect=pos", which is how
// a self-hosted server's own sign-in is reached) until the window is back on the app.
#include <string>
#include <string_view>

namespace zorvu::shell {

// How a navigation was started, as the web view tells it.
enum class NavigationKind { other, link, form, back_forward, reload };

class NavigationFilter {
 public:
  NavigationFilter(std::string app_origin, std::string sign_in_origin);

  // Whether the main frame may load `target`; remembers a sign-in hand-off it lets through.
  bool allows(std::string_view target, NavigationKind kind);

 private:
  std::string app_origin_;
  std::string sign_in_origin_;  // configured; empty: none
  std::string handed_off_;      // the origin of the sign-in in progress; empty: none
};

// True for "http(s)://host[:port][/path]?redirect=pos", the address the app leaves for to sign in.
bool is_sign_in_hand_off(std::string_view target);

}  // namespace zorvu::shell
