#include "shell/builtins/builtin_sets.h"

namespace zorvu::shell {
namespace {

struct Listener {
  std::uint64_t id;
  std::string event;
  std::uint64_t handler;  // the page's callback
};

// Events between the page and the shell: listeners are page callbacks, emitting runs them.
class EventSet final : public Plugin {
 public:
  explicit EventSet(ShellHost& host) : host_(host) {}
  std::string_view name() const override { return "event"; }

  bool handle(PluginCall& call) override {
    const std::string_view c = call.command;
    if (c == "listen") call.answer(reply_of(listen(call.args)));
    else if (c == "unlisten") call.answer(reply_of(unlisten(call.args)));
    else if (c == "emit" || c == "emit_to") emit(call);
    else return false;
    return true;
  }

 private:
  static bool event_name(ArgReader& args, std::string& out) {
    const auto found = args.present("event");
    std::string_view name;
    if (!found || found->get_string().get(name) || name.empty()) {
      return args.reject("event", "expected a non-empty event name");
    }
    out = std::string(name);
    return true;
  }

  Result<Json> listen(ArgReader& args) {
    std::string event;
    std::uint64_t handler = 0;
    if (!event_name(args, event) || !read_id(args, "handler", "a callback id", handler)) return args.error();
    const std::uint64_t id = next_id_++;
    listeners_.push_back({id, event, handler});
    return Json(id);
  }

  Result<Json> unlisten(ArgReader& args) {
    std::uint64_t id = 0;
    if (!read_id(args, "eventId", "an event id", id)) return args.error();
    std::erase_if(listeners_, [&](const Listener& l) { return l.id == id; });
    return Json(nullptr);
  }

  void emit(PluginCall& call) {
    std::string event;
    if (!event_name(call.args, event)) return call.answer(call.args.failure());
    const Json payload_value = json_or_null(call.args, "payload");
    // Answer first: a listener may unlisten itself while the event runs.
    call.answer(ok_json(nullptr));
    const std::vector<Listener> listeners = listeners_;
    for (const Listener& listener : listeners) {
      if (listener.event != event) continue;
      host_.page_callback(listener.handler, json_text({{"event", event}, {"id", listener.id}, {"payload", payload_value}}));
    }
  }

  ShellHost& host_;
  std::vector<Listener> listeners_;
  std::uint64_t next_id_ = 1;
};

}  // namespace

std::unique_ptr<Plugin> make_event_set(ShellHost& host) { return std::make_unique<EventSet>(host); }

}  // namespace zorvu::shell
