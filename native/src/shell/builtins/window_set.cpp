#include "shell/builtins/builtin_sets.h"

#include <functional>

#include "shell/origin.h"

namespace zorvu::shell {
namespace {

Json size_json(Size s) { return {{"width", s.width}, {"height", s.height}}; }
Json position_json(Position p) { return {{"x", p.x}, {"y", p.y}}; }
Json monitor_json(const MonitorFacts& m) {
  return {{"name", m.name}, {"size", size_json(m.size)}, {"position", position_json(m.position)},
          {"scaleFactor", m.scale_factor}};
}
Json optional_monitor(const std::optional<MonitorFacts>& m) { return m ? monitor_json(*m) : Json(nullptr); }

using FactQuery = Json (*)(const WindowFacts&);

struct Query {
  std::string_view command;
  FactQuery read;
};

// The queries answered from one window's facts.
constexpr Query kFactQueries[] = {
    {"inner_size", [](const WindowFacts& f) { return size_json(f.inner_size); }},
    {"outer_size", [](const WindowFacts& f) { return size_json(f.outer_size); }},
    {"inner_position", [](const WindowFacts& f) { return position_json(f.inner_position); }},
    {"outer_position", [](const WindowFacts& f) { return position_json(f.outer_position); }},
    {"is_fullscreen", [](const WindowFacts& f) { return Json(f.fullscreen); }},
    {"is_minimized", [](const WindowFacts& f) { return Json(f.minimized); }},
    {"is_maximized", [](const WindowFacts& f) { return Json(f.maximized); }},
    {"is_focused", [](const WindowFacts& f) { return Json(f.focused); }},
    {"is_decorated", [](const WindowFacts& f) { return Json(f.decorated); }},
    {"is_resizable", [](const WindowFacts& f) { return Json(f.resizable); }},
    {"is_maximizable", [](const WindowFacts& f) { return Json(f.maximizable); }},
    {"is_minimizable", [](const WindowFacts& f) { return Json(f.minimizable); }},
    {"is_closable", [](const WindowFacts& f) { return Json(f.closable); }},
    {"is_visible", [](const WindowFacts& f) { return Json(f.visible); }},
    {"is_enabled", [](const WindowFacts& f) { return Json(f.enabled); }},
    {"is_always_on_top", [](const WindowFacts& f) { return Json(f.always_on_top); }},
    {"is_on_all_workspaces", [](const WindowFacts& f) { return Json(f.on_all_workspaces); }},
    {"is_content_protected", [](const WindowFacts& f) { return Json(f.content_protected); }},
    {"title", [](const WindowFacts& f) { return Json(f.title); }},
    {"theme", [](const WindowFacts& f) { return Json(f.theme); }},
    {"scale_factor", [](const WindowFacts& f) { return Json(f.scale_factor); }},
};

// The window queries and the internal maximise toggle. A call names its window by `label`,
// or else it asks about the calling window.
class WindowSet final : public Plugin {
 public:
  explicit WindowSet(WindowBackend& backend) : backend_(backend) {}
  std::string_view name() const override { return "window"; }

  bool handle(PluginCall& call) override {
    const std::string_view c = call.command;
    if (c == "get_all_windows") return answer(call, Json(backend_.window_labels()));
    if (c == "available_monitors") {
      Json list = Json::array();
      for (const MonitorFacts& m : backend_.monitors()) list.push_back(monitor_json(m));
      return answer(call, list);
    }
    if (c == "primary_monitor") {
      const auto monitors = backend_.monitors();
      return answer(call, monitors.empty() ? Json(nullptr) : monitor_json(monitors.front()));
    }
    if (c == "monitor_from_point") {
      call.answer(reply_of(monitor_at(call.args)));
      return true;
    }
    if (c == "cursor_position") return answer(call, position_json(backend_.cursor_position()));
    if (c == "current_monitor") return answer(call, optional_monitor(backend_.current_monitor(label(call))));
    if (c == "announce_sign_in_origin") {
      call.answer(reply_of(announce(call)));
      return true;
    }
    if (c == "internal_toggle_maximize") {
      backend_.toggle_maximize(label(call));
      return answer(call, nullptr);
    }
    for (const Query& query : kFactQueries) {
      if (query.command != c) continue;
      const auto facts = backend_.facts(label(call));
      if (!facts) {
        call.answer(Reply::failure("window not found"));
        return true;
      }
      return answer(call, query.read(*facts));
    }
    return false;
  }

 private:
  static bool answer(PluginCall& call, const Json& value) {
    call.answer(ok_json(value));
    return true;
  }

  static std::string label(const PluginCall& call) { return text_or(call.args, "label", call.window); }

  // `address`: the sign-in address of the server the page chose, or null for none but the
  // configured one. Only an http or https address names an origin the window may show.
  Result<Json> announce(PluginCall& call) {
    const auto found = call.args.present("address");
    std::string origin;
    if (found && !found->is_null()) {
      std::string_view address;
      if (found->get_string().get(address) ||
          !((origin = origin_of(address)).starts_with("http://") || origin.starts_with("https://"))) {
        call.args.reject("address", "expected an http or https address or null");
        return call.args.error();
      }
    }
    backend_.announce_sign_in_origin(label(call), std::move(origin));
    return Json(nullptr);
  }

  Result<Json> monitor_at(ArgReader& args) const {
    double point[2] = {0, 0};
    const char* keys[] = {"x", "y"};
    for (int i = 0; i < 2; ++i) {
      const auto found = args.present(keys[i]);
      if (!found || !found->is_number() || found->get_double().get(point[i])) {
        args.reject(keys[i], "expected numbers `x` and `y`");
        return args.error();
      }
    }
    const double px = point[0], py = point[1];
    for (const MonitorFacts& m : backend_.monitors()) {
      if (px >= m.position.x && py >= m.position.y && px < m.position.x + m.size.width &&
          py < m.position.y + m.size.height) {
        return monitor_json(m);
      }
    }
    return Json(nullptr);
  }

  WindowBackend& backend_;
};

}  // namespace

std::unique_ptr<Plugin> make_window_set(WindowBackend& backend) { return std::make_unique<WindowSet>(backend); }

}  // namespace zorvu::shell
