#include "shell/gtk/sign_in_return.h"

#include <string>

#include "shell/builder.h"
#include "shell/origin.h"

namespace zorvu::shell::gtk {
namespace {

struct PendingLoad {
  WebKitWebView* view;
  std::string address;
};

gboolean load_later(gpointer data) {
  auto* pending = static_cast<PendingLoad*>(data);
  webkit_web_view_load_uri(pending->view, pending->address.c_str());
  g_object_unref(pending->view);
  delete pending;
  return G_SOURCE_REMOVE;
}

gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  if (!webkit_navigation_action_is_redirect(action)) return FALSE;
  const char* target = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (!target || origin_of(target) != kAppOrigin) return FALSE;
  // Only the main frame's load moves the view's address to the redirect's target; a frame's
  // redirect never takes the window.
  const char* shown = webkit_web_view_get_uri(view);
  if (!shown || std::string(shown) != target) return FALSE;
  webkit_policy_decision_ignore(decision);
  // After the interrupted load has ended: a load started inside its own policy check is lost.
  g_idle_add(load_later, new PendingLoad{WEBKIT_WEB_VIEW(g_object_ref(view)), target});
  return TRUE;
}

}  // namespace

void follow_sign_in_return(WebKitWebView* view) {
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
}

}  // namespace zorvu::shell::gtk
