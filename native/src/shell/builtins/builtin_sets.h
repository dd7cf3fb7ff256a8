#pragma once
// The shell's built-in command sets.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "shell/plugin.h"

namespace zorvu::shell {

struct Size {
  int width = 0, height = 0;
};
struct Position {
  int x = 0, y = 0;
};
struct MonitorFacts {
  std::string name;
  Size size;          // physical pixels
  Position position;  // physical pixels
  double scale_factor = 1;
};
struct WindowFacts {
  std::string label;
  std::string title;
  Size inner_size, outer_size;
  Position inner_position, outer_position;
  bool fullscreen = false, minimized = false, maximized = false, focused = false, decorated = true;
  bool resizable = true, maximizable = true, minimizable = true, closable = true, visible = true, enabled = true;
  bool always_on_top = false, on_all_workspaces = false, content_protected = false;
  double scale_factor = 1;
  std::string theme = "light";
};

// What the window set asks of the windowing backend.
class WindowBackend {
 public:
  virtual ~WindowBackend() = default;
  virtual std::vector<std::string> window_labels() const = 0;
  virtual std::optional<WindowFacts> facts(std::string_view label) const = 0;
  virtual std::vector<MonitorFacts> monitors() const = 0;
  virtual std::optional<MonitorFacts> current_monitor(std::string_view label) const = 0;
  virtual Position cursor_position() const = 0;
  virtual void toggle_maximize(std::string_view label) = 0;
  // The sign-in origin of the server the page chose (empty: the configured one only), which the
  // window may then show besides the app.
  virtual void announce_sign_in_origin(std::string_view label, std::string origin) = 0;
};

std::unique_ptr<Plugin> make_app_set(const AppConfig& config);
std::unique_ptr<Plugin> make_event_set(ShellHost& host);
std::unique_ptr<Plugin> make_window_set(WindowBackend& backend);
std::unique_ptr<Plugin> make_resources_set(ShellHost& host);
// A set whose commands this shell does not provide: each answers with an error saying so.
std::unique_ptr<Plugin> make_unprovided_set(std::string name);

}  // namespace zorvu::shell
