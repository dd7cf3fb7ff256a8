#include "shell/gtk/gtk_shell.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "base/base64.h"
#include "platform/installer.h"
#include "platform/random.h"
#include "shell/gtk/sign_in_return.h"
#include "shell/navigation.h"
#include "shell/origin.h"
#include "shell/page/page_scripts.h"

namespace zorvu::shell::gtk {
namespace {

#ifdef ZORVU_AUTOMATION
constexpr bool kAutomation = true;
#else
constexpr bool kAutomation = false;
#endif

// When the web process's engine frees memory. Through a day the engine's own memory grows ~1.2 MiB
// a sale (the page's script heap stays flat), and only its strict release frees it: the cache
// release alone leaves it growing. On the day bench the page is back near 280 MiB after a strict
// release; strict from 300 MB brings it back there every ~25 sales, where half of 1024 MB let it
// reach ~600 MiB first. Cache release starts just below strict rather than at a third, where it
// would run at every check all day for no gain. Checked every 10 s, not 30 s, so a busy till is
// caught within a few sales.
constexpr guint kWebProcessMemoryLimitMb = 600;
constexpr double kWebProcessCacheReleaseFraction = 0.45;
constexpr double kWebProcessStrictReleaseFraction = 0.5;
constexpr double kWebProcessMemoryCheckSeconds = 10;

// Whether the machine has a GPU the web process can draw with: a DRM render node. Without one
// Mesa answers WebKit's GL with its software rasteriser (llvmpipe), and WebKit's GPU painting
// then keeps every layer's tiles and textures in that driver's heap: measured on the day bench
// (Xvfb, no /dev/dri), the web process held ~170 MiB more malloc memory after 10 sales than
// with Skia's CPU painting, and grew ~2 MiB more a sale.
bool has_render_node() {
  GDir* dir = g_dir_open("/dev/dri", 0, nullptr);
  if (!dir) return false;
  bool found = false;
  while (const char* name = g_dir_read_name(dir)) {
    if (g_str_has_prefix(name, "renderD")) {
      found = true;
      break;
    }
  }
  g_dir_close(dir);
  return found;
}

std::uint64_t random_nonce() {
  std::uint64_t value = 0;
  platform::system_random(reinterpret_cast<std::uint8_t*>(&value), sizeof value);
  return value;
}

std::string app_address(const std::string& page) {
  // The embedded index page is the origin's root, so client-side routes start at "/".
  if (page.empty() || page == "index.html") return std::string(kAppOrigin) + "/";
  return std::string(kAppOrigin) + "/" + page;
}

void add_page_script(WebKitUserContentManager* content, const std::string& source) {
  // Only top-level pages of the app's own origin get the shell's scripts.
  static const char* const kAllow[] = {"zorvu://pos/*", nullptr};
  WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kAllow, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
}

void fail_request(WebKitURISchemeRequest* request, const char* what) {
  GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, what);
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

// A string member of a page's message, or "" when there is none.
std::string string_property(JSCValue* message, const char* name) {
  if (!jsc_value_is_object(message)) return {};
  JSCValue* member = jsc_value_object_get_property(message, name);
  std::string found;
  if (jsc_value_is_string(member)) {
    char* value = jsc_value_to_string(member);
    found = value ? value : "";
    g_free(value);
  }
  g_object_unref(member);
  return found;
}

// One answer at most, to the page that asked.
std::function<void(Reply)> reply_sender(JSCValue* message, WebKitScriptMessageReply* reply) {
  auto held = std::shared_ptr<WebKitScriptMessageReply>(webkit_script_message_reply_ref(reply),
                                                        webkit_script_message_reply_unref);
  auto context = std::shared_ptr<JSCContext>(JSC_CONTEXT(g_object_ref(jsc_value_get_context(message))), g_object_unref);
  auto answered = std::make_shared<bool>(false);
  return [held, context, answered](Reply answer) {
    if (*answered) return;
    *answered = true;
    if (answer.ok) {
      GBytes* bytes = g_bytes_new(answer.body.data(), answer.body.size());
      JSCValue* value = jsc_value_new_string_from_bytes(context.get(), bytes);
      g_bytes_unref(bytes);
      webkit_script_message_reply_return_value(held.get(), value);
      g_object_unref(value);
    } else {
      webkit_script_message_reply_return_error_message(held.get(), answer.body.c_str());
    }
  };
}

// Repeated failures within this while show the built-in page instead of loading the app again.
constexpr std::size_t kRecoveryLimit = 3;
constexpr gint64 kRecoveryWindowUs = 60 * G_USEC_PER_SEC;

std::string html_escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else out += c;
  }
  return out;
}

// The built-in page: plain, self-contained, and with its one way out back to the app.
std::string notice_page(std::string_view what) {
  return "<!doctype html><html><head><meta charset=\"utf-8\"><title>Zorvu POS</title></head>"
         "<body style=\"font-family: sans-serif; margin: 15vh auto; max-width: 36em; padding: 0 1em;\">"
         "<h1>The till's screen could not be shown</h1>"
         "<p>" + html_escaped(what) + ", several times within a minute, so the program stopped loading it again.</p>"
         "<p>Sales and orders not yet sent are kept. If it happens again, restart the program.</p>"
         "<form action=\"" + std::string(kAppOrigin) + "/\" method=\"get\">"
         "<button type=\"submit\" style=\"font-size: 1.2em; padding: 0.6em 1.6em;\">Try again</button></form>"
         "</body></html>";
}

Size scaled(int width, int height, int scale) { return {width * scale, height * scale}; }

NavigationKind navigation_kind(WebKitNavigationAction* action) {
  switch (webkit_navigation_action_get_navigation_type(action)) {
    case WEBKIT_NAVIGATION_TYPE_LINK_CLICKED: return NavigationKind::link;
    case WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED:
    case WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED: return NavigationKind::form;
    case WEBKIT_NAVIGATION_TYPE_BACK_FORWARD: return NavigationKind::back_forward;
    case WEBKIT_NAVIGATION_TYPE_RELOAD: return NavigationKind::reload;
    default: return NavigationKind::other;
  }
}

}  // namespace

GtkShell::GtkShell(ShellParts parts) : parts_(std::move(parts)) {}

void GtkShell::run() {
  if (!gtk_init_check(nullptr, nullptr)) fatal("running the application failed: cannot open the display");
  try {
    build();
  } catch (const std::exception& error) {
    fatal(std::string("running the application failed: ") + error.what());
  }
  // The windows are created once the loop is running, at its first idle.
  g_idle_add(
      [](gpointer self) -> gboolean {
        static_cast<GtkShell*>(self)->create_windows();
        return G_SOURCE_REMOVE;
      },
      this);
  loop_running_ = true;
  gtk_main();
  loop_running_ = false;

  // Closing the views and the context lets the web processes write the page's storage out.
  while (!windows_.empty()) gtk_widget_destroy(windows_.back()->window);
  g_object_unref(context_);
  // Bounded: a busy page's processes may keep events coming after the window has gone.
  const gint64 drain_until = g_get_monotonic_time() + 500 * 1000;
  while (gtk_events_pending() && g_get_monotonic_time() < drain_until) gtk_main_iteration_do(FALSE);
  std::fflush(nullptr);
  if (restarting_) {
    // The file as it was named at start-up: an update renamed over it is the one that runs.
    const std::string& path = platform::program_path();
    if (!path.empty()) {
      char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
      execv(path.c_str(), argv);
    }
    std::perror("zorvu-pos: restarting failed");
    std::_Exit(101);
  }
  std::_Exit(exit_code_);
}

void GtkShell::build() {
  const AppConfig& config = parts_.config;
  if (!config.assets) throw std::runtime_error("no embedded assets");

  // The shell's command sets in their registration order, then the plug-ins in theirs.
  builtins_.push_back(make_unprovided_set("path"));
  builtins_.push_back(make_event_set(*this));
  builtins_.push_back(make_window_set(*this));
  builtins_.push_back(make_unprovided_set("webview"));
  builtins_.push_back(make_app_set(config));
  builtins_.push_back(make_resources_set(*this));
  builtins_.push_back(make_unprovided_set("image"));
  builtins_.push_back(make_unprovided_set("menu"));
  builtins_.push_back(make_unprovided_set("tray"));
  router_ = std::make_unique<CommandRouter>(parts_.key, std::string(kAppOrigin), Acl(config.grants), parts_.handler,
                                            std::cerr);
  for (auto& set : builtins_) router_->add_set(*set);
  for (auto& plugin : parts_.plugins) {
    if (const Check ready = plugin->initialize(config, *this); !ready) throw std::runtime_error(ready.error());
    router_->add_set(*plugin);
  }
  assets_ = std::make_unique<AssetProtocol>(*config.assets, config.content_security_policy, random_nonce);

  // Read by each web process as it starts, so set before the context launches any. Not replaced
  // when set already: WEBKIT_SKIA_ENABLE_CPU_RENDERING=0 still asks for the GPU path.
  if (!has_render_node()) g_setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1", FALSE);

  // The page's storage (local storage, IndexedDB) lives in the web view's own folders.
  const std::string data = std::string(g_get_user_data_dir()) + "/" + config.identifier;
  const std::string cache = std::string(g_get_user_cache_dir()) + "/" + config.identifier;
  WebKitWebsiteDataManager* manager =
      webkit_website_data_manager_new("base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr);
  // One application page that never navigates away gains nothing from a browser's page and
  // resource caches, which grow with every screen drawn through a day; and the limit lets the
  // engine's memory-pressure handler free what it keeps before the process grows without end.
  WebKitMemoryPressureSettings* pressure = webkit_memory_pressure_settings_new();
  webkit_memory_pressure_settings_set_memory_limit(pressure, kWebProcessMemoryLimitMb);
  webkit_memory_pressure_settings_set_conservative_threshold(pressure, kWebProcessCacheReleaseFraction);
  webkit_memory_pressure_settings_set_strict_threshold(pressure, kWebProcessStrictReleaseFraction);
  webkit_memory_pressure_settings_set_poll_interval(pressure, kWebProcessMemoryCheckSeconds);
  context_ = WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", manager,
                                             "memory-pressure-settings", pressure, nullptr));
  webkit_memory_pressure_settings_free(pressure);
  g_object_unref(manager);
  webkit_web_context_set_cache_model(context_, WEBKIT_CACHE_MODEL_DOCUMENT_BROWSER);
  webkit_web_context_register_uri_scheme(context_, "zorvu", on_scheme_request, this, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context_);
  webkit_security_manager_register_uri_scheme_as_secure(security, "zorvu");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "zorvu");

  if constexpr (kAutomation) {
    webkit_web_context_set_automation_allowed(context_, TRUE);
    g_signal_connect(context_, "automation-started",
                     G_CALLBACK(+[](WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
                       WebKitApplicationInfo* info = webkit_application_info_new();
                       webkit_application_info_set_name(info, "Zorvu POS");
                       webkit_automation_session_set_application_info(session, info);
                       webkit_application_info_unref(info);
                       g_signal_connect(session, "create-web-view",
                                        G_CALLBACK(+[](WebKitAutomationSession*, gpointer shell) -> WebKitWebView* {
                                          auto* s = static_cast<GtkShell*>(shell);
                                          if (s->windows_.empty()) s->create_windows();
                                          return s->windows_.empty() ? nullptr : s->windows_.front()->view;
                                        }),
                                        self);
                     }),
                     this);
  }
}

void GtkShell::create_windows() {
  if (!windows_.empty()) return;
  for (const WindowConfig& config : parts_.config.windows) {
    if (config.create) create_window(config);
  }
}

ShellWindow& GtkShell::create_window(const WindowConfig& config) {
  auto owned = std::make_unique<ShellWindow>();
  ShellWindow& window = *owned;
  window.shell = this;
  window.label = config.label;
  window.navigation = NavigationFilter(std::string(kAppOrigin), parts_.config.sign_in_origin);
  window.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* gtk_window = GTK_WINDOW(window.window);
  gtk_window_set_title(gtk_window, config.title.c_str());
  gtk_window_set_default_size(gtk_window, config.width, config.height);
  if (config.min_width > 0 || config.min_height > 0) {
    GdkGeometry hints{};
    hints.min_width = config.min_width;
    hints.min_height = config.min_height;
    gtk_window_set_geometry_hints(gtk_window, nullptr, &hints, GDK_HINT_MIN_SIZE);
  }
  gtk_window_set_decorated(gtk_window, config.decorations);
  gtk_window_set_resizable(gtk_window, config.resizable);
  gtk_window_set_deletable(gtk_window, config.closable);
  gtk_window_set_keep_above(gtk_window, config.always_on_top);
  const Icon& icon = parts_.config.default_icon;
  if (!icon.rgba.empty()) {
    GBytes* pixels = g_bytes_new(icon.rgba.data(), icon.rgba.size());
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_bytes(pixels, GDK_COLORSPACE_RGB, TRUE, 8, icon.width, icon.height, icon.width * 4);
    gtk_window_set_icon(gtk_window, pixbuf);
    g_object_unref(pixbuf);
    g_bytes_unref(pixels);
  }
  if (config.fullscreen) gtk_window_fullscreen(gtk_window);

  window.view = create_web_view(window);
  gtk_container_add(GTK_CONTAINER(window.window), GTK_WIDGET(window.view));
  g_signal_connect(window.window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer w) {
                     auto* shell_window = static_cast<ShellWindow*>(w);
                     shell_window->shell->on_window_destroyed(shell_window);
                   }),
                   &window);
  g_signal_connect(window.window, "window-state-event",
                   G_CALLBACK(+[](GtkWidget*, GdkEventWindowState* event, gpointer w) -> gboolean {
                     static_cast<ShellWindow*>(w)->state = event->new_window_state;
                     return FALSE;
                   }),
                   &window);
  if constexpr (kAutomation) {
    // The driver ends its session by closing the web view: the window goes with it.
    g_signal_connect(window.view, "close", G_CALLBACK(+[](WebKitWebView*, gpointer w) {
                       gtk_widget_destroy(static_cast<ShellWindow*>(w)->window);
                     }),
                     &window);
  }
  webkit_web_view_load_uri(window.view, app_address(config.page).c_str());
  if (config.visible) {
    gtk_widget_show_all(window.window);
    if (config.focused) gtk_window_present(gtk_window);
  }
  windows_.push_back(std::move(owned));
  return window;
}

WebKitWebView* GtkShell::create_web_view(ShellWindow& window) {
  window.content = webkit_user_content_manager_new();
  add_page_script(window.content, page::ipc_script(parts_.key));
  add_page_script(window.content, std::string(page::cookie_jar_js));
  for (std::string_view script : parts_.config.page_scripts) add_page_script(window.content, std::string(script));
  g_signal_connect(window.content, "script-message-with-reply-received::zorvu", G_CALLBACK(on_script_message), &window);
  webkit_user_content_manager_register_script_message_handler_with_reply(window.content, "zorvu", nullptr);
  GObject* view = G_OBJECT(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_, "user-content-manager",
                                        window.content, "is-controlled-by-automation", kAutomation, nullptr));
  g_object_unref(window.content);
  // A page left behind ends there: kept in the back/forward cache it stays frozen with its open
  // IndexedDB transactions, and a database upgrade it began blocks every later page's open of
  // that database for good. The window has no Back to bring it again.
  webkit_settings_set_enable_page_cache(webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)), FALSE);
  // First: a sign-in's redirect back to the app is taken before the filter sees it.
  follow_sign_in_return(WEBKIT_WEB_VIEW(view));
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), &window);
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), &window);
  g_signal_connect(view, "load-failed", G_CALLBACK(on_load_failed), &window);
  // No menu of the web view's own (Back, Reload, ...): it could move the till off its screen.
  g_signal_connect(view, "context-menu", G_CALLBACK(+[](WebKitWebView*, WebKitContextMenu*, GdkEvent*,
                                                        WebKitHitTestResult*, gpointer) -> gboolean { return TRUE; }),
                   nullptr);
  return WEBKIT_WEB_VIEW(view);
}

gboolean GtkShell::on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                    gpointer w) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;  // the web view's default
  auto* window = static_cast<ShellWindow*>(w);
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const std::string target = uri ? uri : "";
  if (window->showing_notice && target == "about:blank") return FALSE;  // the built-in page itself
  if (window->navigation.allows(target, navigation_kind(action))) {
    if (window->navigation.is_app(target)) window->showing_notice = false;
    return FALSE;
  }
  std::cerr << "zorvu-pos: refused to take the window to " << (origin_of(target).empty() ? target : origin_of(target))
            << "\n";
  webkit_policy_decision_ignore(decision);
  // Refused while the window is not on the app (a sign-in page that sends it to a file or a
  // data address, say): what it shows is not the till, so the app comes back.
  const char* shown = webkit_web_view_get_uri(view);
  if (!window->showing_notice && !window->navigation.is_app(shown ? shown : "")) {
    window->shell->recover(*window, "The sign-in sent the window to a page outside the till");
  }
  return TRUE;
}

void GtkShell::on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer w) {
  auto* window = static_cast<ShellWindow*>(w);
  std::cerr << "zorvu-pos: the page's process ended ("
            << (reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "out of memory" : "it stopped") << ")\n";
  window->shell->recover(*window, "The till's page stopped (its process ended)");
}

gboolean GtkShell::on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer w) {
  // A load replaced by another (a new address, a refused or redirected navigation) is no failure.
  if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
      g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE)) {
    return FALSE;
  }
  auto* window = static_cast<ShellWindow*>(w);
  std::cerr << "zorvu-pos: the window's page failed to load (" << origin_of(uri ? uri : "")
            << "): " << (error ? error->message : "") << "\n";
  window->shell->recover(*window, "The till's page could not be loaded");
  return TRUE;  // no error page of the web view's own: the app or the built-in page follows
}

void GtkShell::recover(ShellWindow& window, std::string_view what) {
  if (!loop_running_ || window.recovery_pending) return;
  const gint64 now = g_get_monotonic_time();
  std::erase_if(window.recoveries, [&](gint64 at) { return now - at > kRecoveryWindowUs; });
  const bool give_up = window.recoveries.size() >= kRecoveryLimit;
  if (give_up) {
    window.recoveries.clear();
  } else {
    window.recoveries.push_back(now);
  }
  // After the signal that asked for it has returned: a load started inside it may be lost.
  window.recovery_pending = true;
  struct Pending {
    GtkShell* shell;
    ShellWindow* window;
    bool notice;
    std::string what;
  };
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
        const auto& open = pending->shell->windows_;
        // The window may have closed in the meantime.
        if (std::none_of(open.begin(), open.end(), [&](const auto& o) { return o.get() == pending->window; })) {
          return G_SOURCE_REMOVE;
        }
        ShellWindow& w = *pending->window;
        w.recovery_pending = false;
        if (pending->notice) {
          std::cerr << "zorvu-pos: showing the failure page: " << pending->what << "\n";
          w.showing_notice = true;
          webkit_web_view_load_html(w.view, notice_page(pending->what).c_str(), nullptr);
        } else {
          std::cerr << "zorvu-pos: loading the till again\n";
          webkit_web_view_load_uri(w.view, app_address("").c_str());
        }
        return G_SOURCE_REMOVE;
      },
      new Pending{this, &window, give_up, std::string(what)}, nullptr);
}

void GtkShell::announce_sign_in_origin(std::string_view label, std::string origin) {
  for (const auto& window : windows_) {
    if (window->label == label) window->navigation.announce(std::move(origin));
  }
}

gboolean GtkShell::on_script_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                                     gpointer w) {
  auto* window = static_cast<ShellWindow*>(w);
  window->shell->on_page_message(*window, message, reply);
  return TRUE;
}

void GtkShell::on_page_message(ShellWindow& window, JSCValue* message, WebKitScriptMessageReply* reply) {
  PageCall call;
  const char* uri = webkit_web_view_get_uri(window.view);
  call.origin = origin_of(uri ? uri : "");
  call.window = window.label;

  // The shell's transport posts one JSON text (read as it is); an object, as a page of another
  // origin may post, is read through its JSON. Either way the same checks follow.
  char* text = jsc_value_is_string(message)   ? jsc_value_to_string(message)
               : jsc_value_is_object(message) ? jsc_value_to_json(message, 0)
                                              : nullptr;
  const std::optional<JsonTree> body = text ? JsonTree::parse(text) : std::nullopt;
  g_free(text);
  if (!body || body->value().type() != JsonType::OBJECT) {
    // Still answered, so that the page's call settles: the key and the name are read from the
    // message itself where they can be.
    call.key = string_property(message, "key");
    call.name = string_property(message, "cmd");
    call.answer = reply_sender(message, reply);
    router_->refuse_unreadable(std::move(call));
    return;
  }
  const auto field = [&](const char* name) {
    std::string_view found;
    const auto member = find_member(body->value(), name);
    return member && !member->get_string().get(found) ? std::string(found) : std::string();
  };
  call.key = field("key");
  call.name = field("cmd");
  if (const auto raw = find_member(body->value(), "raw")) {
    std::string_view encoded;
    auto bytes = raw->get_string().get(encoded) ? std::nullopt : decode_base64(encoded);
    call.payload = bytes ? RawBody(std::move(*bytes)) : RawBody{};
  } else {
    const auto args = find_member(body->value(), "args");
    call.payload = args ? body->at(*args) : JsonTree::empty_object();
  }

  call.answer = reply_sender(message, reply);
  router_->dispatch(std::move(call));
}

void GtkShell::on_scheme_request(WebKitURISchemeRequest* request, gpointer self) {
  auto* shell = static_cast<GtkShell*>(self);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  if (origin_of(uri ? uri : "") != kAppOrigin) return fail_request(request, "unknown origin");
  // The app is never shown inside another page: a frame (or any load) of the app's origin is
  // served only while the window's own page is the app's.
  WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
  const char* shown = view ? webkit_web_view_get_uri(view) : nullptr;
  if (origin_of(shown ? shown : "") != kAppOrigin) {
    std::cerr << "zorvu-pos: refused to show the app inside " << origin_of(shown ? shown : "") << "\n";
    return fail_request(request, "the app is not shown inside another page");
  }
  const char* path = webkit_uri_scheme_request_get_path(request);
  std::optional<AssetResponse> response;
  try {
    response = shell->assets_->answer(path ? path : "");
  } catch (const std::exception& error) {
    return fail_request(request, error.what());
  }
  if (!response) return fail_request(request, "not found");

  auto* body = new std::string(std::move(response->body));
  GBytes* bytes = g_bytes_new_with_free_func(body->data(), body->size(), [](gpointer b) { delete static_cast<std::string*>(b); }, body);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* answer = webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_status(answer, 200, "OK");
  webkit_uri_scheme_response_set_content_type(answer, response->content_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", response->content_type.c_str());
  if (response->policy) soup_message_headers_append(headers, "Content-Security-Policy", response->policy->c_str());
  webkit_uri_scheme_response_set_http_headers(answer, headers);
  webkit_uri_scheme_request_finish_with_response(request, answer);
  g_object_unref(answer);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

void GtkShell::page_callback(std::uint64_t id, std::string json) {
  const std::string script = "window.__ZORVU_IPC__ && window.__ZORVU_IPC__.runCallback(" + std::to_string(id) + ", " +
                             json + ");";
  for (const auto& window : windows_) {
    const char* uri = webkit_web_view_get_uri(window->view);
    // Events never reach a page of another origin.
    if (origin_of(uri ? uri : "") != kAppOrigin) continue;
    webkit_web_view_evaluate_javascript(window->view, script.c_str(), static_cast<gssize>(script.size()), nullptr,
                                        nullptr, nullptr, nullptr, nullptr);
  }
}

void GtkShell::run_on_main(std::function<void()> task) {
  // Safe from any thread; the task runs on the loop's (main) thread, at default priority so
  // that a page that keeps drawing does not starve it as it would an idle source.
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        std::unique_ptr<std::function<void()>> owned(static_cast<std::function<void()>*>(data));
        (*owned)();
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(task)), nullptr);
}

void GtkShell::exit_process(int code) {
  exit_code_ = code;
  gtk_main_quit();
}

void GtkShell::restart_process() {
  restarting_ = true;
  // After the answer has gone out to the page; at default priority, so a busy page's drawing
  // cannot hold it back.
  run_on_main([] { gtk_main_quit(); });
}

void GtkShell::on_window_destroyed(ShellWindow* window) {
  std::erase_if(windows_, [&](const auto& owned) { return owned.get() == window; });
  if (windows_.empty() && loop_running_) gtk_main_quit();
}

const ShellWindow* GtkShell::find(std::string_view label) const {
  for (const auto& window : windows_) {
    if (window->label == label) return window.get();
  }
  return nullptr;
}

std::vector<std::string> GtkShell::window_labels() const {
  std::vector<std::string> labels;
  for (const auto& window : windows_) labels.push_back(window->label);
  return labels;
}

std::optional<WindowFacts> GtkShell::facts(std::string_view label) const {
  const ShellWindow* window = find(label);
  if (!window) return std::nullopt;
  GtkWindow* gtk_window = GTK_WINDOW(window->window);
  const int scale = gtk_widget_get_scale_factor(window->window);
  WindowFacts facts;
  facts.label = window->label;
  facts.title = gtk_window_get_title(gtk_window) ? gtk_window_get_title(gtk_window) : "";
  int width = 0, height = 0, x = 0, y = 0;
  gtk_window_get_size(gtk_window, &width, &height);
  gtk_window_get_position(gtk_window, &x, &y);
  facts.inner_size = scaled(width, height, scale);
  facts.inner_position = {x * scale, y * scale};
  facts.outer_size = facts.inner_size;
  facts.outer_position = facts.inner_position;
  if (GdkWindow* gdk_window = gtk_widget_get_window(window->window)) {
    GdkRectangle frame{};
    gdk_window_get_frame_extents(gdk_window, &frame);
    facts.outer_size = scaled(frame.width, frame.height, scale);
    facts.outer_position = {frame.x * scale, frame.y * scale};
  }
  facts.fullscreen = window->state & GDK_WINDOW_STATE_FULLSCREEN;
  facts.minimized = window->state & GDK_WINDOW_STATE_ICONIFIED;
  facts.maximized = window->state & GDK_WINDOW_STATE_MAXIMIZED;
  facts.focused = gtk_window_is_active(gtk_window);
  facts.decorated = gtk_window_get_decorated(gtk_window);
  facts.resizable = gtk_window_get_resizable(gtk_window);
  facts.closable = gtk_window_get_deletable(gtk_window);
  facts.visible = gtk_widget_get_visible(window->window);
  facts.enabled = gtk_widget_get_sensitive(window->window);
  facts.always_on_top = window->state & GDK_WINDOW_STATE_ABOVE;
  facts.scale_factor = scale;
  gboolean dark = FALSE;
  g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &dark, nullptr);
  facts.theme = dark ? "dark" : "light";
  return facts;
}

namespace {
MonitorFacts monitor_facts(GdkMonitor* monitor) {
  GdkRectangle area{};
  gdk_monitor_get_geometry(monitor, &area);
  const int scale = gdk_monitor_get_scale_factor(monitor);
  const char* model = gdk_monitor_get_model(monitor);
  return {model ? model : "", scaled(area.width, area.height, scale), {area.x * scale, area.y * scale},
          static_cast<double>(scale)};
}
}  // namespace

std::vector<MonitorFacts> GtkShell::monitors() const {
  std::vector<MonitorFacts> list;
  GdkDisplay* display = gdk_display_get_default();
  if (GdkMonitor* primary = gdk_display_get_primary_monitor(display)) list.push_back(monitor_facts(primary));
  for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
    GdkMonitor* monitor = gdk_display_get_monitor(display, i);
    if (monitor != gdk_display_get_primary_monitor(display)) list.push_back(monitor_facts(monitor));
  }
  return list;
}

std::optional<MonitorFacts> GtkShell::current_monitor(std::string_view label) const {
  const ShellWindow* window = find(label);
  GdkWindow* gdk_window = window ? gtk_widget_get_window(window->window) : nullptr;
  if (!gdk_window) return std::nullopt;
  GdkMonitor* monitor = gdk_display_get_monitor_at_window(gdk_display_get_default(), gdk_window);
  if (!monitor) return std::nullopt;
  return monitor_facts(monitor);
}

Position GtkShell::cursor_position() const {
  GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
  GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  int x = 0, y = 0;
  if (pointer) gdk_device_get_position(pointer, nullptr, &x, &y);
  return {x, y};
}

void GtkShell::toggle_maximize(std::string_view label) {
  const ShellWindow* window = find(label);
  if (!window) return;
  if (window->state & GDK_WINDOW_STATE_MAXIMIZED) gtk_window_unmaximize(GTK_WINDOW(window->window));
  else gtk_window_maximize(GTK_WINDOW(window->window));
}

}  // namespace zorvu::shell::gtk

namespace zorvu::shell {

void run_backend(ShellParts parts) {
  static gtk::GtkShell* shell = nullptr;
  shell = new gtk::GtkShell(std::move(parts));
  shell->run();
}

}  // namespace zorvu::shell
