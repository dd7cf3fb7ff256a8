#pragma once
// The account sign-in returns to the program with a redirect to zorvu://pos/<route>#token=...;
// the web view refuses to follow a redirect out of HTTP(S), so the shell follows it itself.
#include <webkit2/webkit2.h>

namespace zorvu::shell::gtk {

// Makes the view load a main-frame redirect to the app's own origin as a fresh navigation
// (the page scripts then take the token from the fragment). Redirects elsewhere are left to
// the web view, which refuses any that leave HTTP(S).
void follow_sign_in_return(WebKitWebView* view);

}  // namespace zorvu::shell::gtk
