#pragma once
// The WebKitGTK backend of the shell: one GTK window per configured window, each with a web
// view on the app's origin.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <string>
#include <vector>

#include "shell/asset_protocol.h"
#include "shell/builder.h"
#include "shell/builtins/builtin_sets.h"
#include "shell/navigation.h"
#include "shell/router.h"

namespace zorvu::shell::gtk {

class GtkShell;

struct ShellWindow {
  GtkShell* shell = nullptr;
  std::string label;
  WebKitUserContentManager* content = nullptr;
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  GdkWindowState state = GdkWindowState(0);
  NavigationFilter navigation{"", ""};  // where its main frame may go
  std::vector<gint64> recoveries;        // when the app was loaded again lately (monotonic, µs)
  bool showing_notice = false;           // the built-in page after repeated failures
  bool recovery_pending = false;
};

class GtkShell final : public ShellHost, public WindowBackend {
 public:
  explicit GtkShell(ShellParts parts);
  [[noreturn]] void run();

  // ShellHost
  void run_on_main(std::function<void()> task) override;
  ResourceTable& resources() override { return resources_; }
  void page_callback(std::uint64_t id, std::string json) override;
  void exit_process(int code) override;
  void restart_process() override;

  // WindowBackend
  std::vector<std::string> window_labels() const override;
  std::optional<WindowFacts> facts(std::string_view label) const override;
  std::vector<MonitorFacts> monitors() const override;
  std::optional<MonitorFacts> current_monitor(std::string_view label) const override;
  Position cursor_position() const override;
  void toggle_maximize(std::string_view label) override;
  void announce_sign_in_origin(std::string_view label, std::string origin) override;

 private:
  void build();
  void create_windows();
  ShellWindow& create_window(const WindowConfig& config);
  WebKitWebView* create_web_view(ShellWindow& window);
  void on_page_message(ShellWindow& window, JSCValue* message, WebKitScriptMessageReply* reply);
  void on_window_destroyed(ShellWindow* window);
  const ShellWindow* find(std::string_view label) const;
  // Brings the app back after its page ended, failed to load or was taken elsewhere; after
  // repeated failures in a short while, the built-in page that says so instead.
  void recover(ShellWindow& window, std::string_view what);
  static void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer window);
  static gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer window);

  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer window);
  static void on_scheme_request(WebKitURISchemeRequest* request, gpointer self);
  static gboolean on_script_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                                    gpointer self);

  ShellParts parts_;
  std::vector<std::unique_ptr<Plugin>> builtins_;
  std::unique_ptr<CommandRouter> router_;
  std::unique_ptr<AssetProtocol> assets_;
  WebKitWebContext* context_ = nullptr;
  std::vector<std::unique_ptr<ShellWindow>> windows_;
  ResourceTable resources_;
  bool restarting_ = false;
  bool loop_running_ = false;
  int exit_code_ = 0;
};

}  // namespace zorvu::shell::gtk
