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
    if (c == "listen") listen(call);
    else if (c == "unlisten") unlisten(call);
    else if (c == "emit" || c == "emit_to") emit(call);
    else return false;
    return true;
  }

 private:
  static bool is_id(const Json& value) { return value.is_number_integer() && value.get<std::int64_t>() >= 0; }

  static std::string event_name(const Json& args) {
    const auto found = args.find("event");
    if (found == args.end() || !found->is_string() || found->get_ref<const std::string&>().empty()) {
      throw std::runtime_error("invalid args `event` for command: expected a non-empty event name");
    }
    return found->get<std::string>();
  }

  void listen(PluginCall& call) {
    const std::string event = event_name(call.args);
    const auto handler = call.args.find("handler");
    if (handler == call.args.end() || !is_id(*handler)) {
      throw std::runtime_error("invalid args `handler` for command `listen`: expected a callback id");
    }
    const std::uint64_t id = next_id_++;
    listeners_.push_back({id, event, handler->get<std::uint64_t>()});
    call.answer(ok_json(id));
  }

  void unlisten(PluginCall& call) {
    const auto id = call.args.find("eventId");
    if (id == call.args.end() || !is_id(*id)) {
      throw std::runtime_error("invalid args `eventId` for command `unlisten`: expected an event id");
    }
    std::erase_if(listeners_, [&](const Listener& l) { return l.id == id->get<std::uint64_t>(); });
    call.answer(ok_json(nullptr));
  }

  void emit(PluginCall& call) {
    const std::string event = event_name(call.args);
    const auto payload = call.args.find("payload");
    const Json payload_value = payload == call.args.end() ? Json(nullptr) : *payload;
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
