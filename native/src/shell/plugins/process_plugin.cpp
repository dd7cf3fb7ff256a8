#include <limits>

#include "shell/plugins/plugins.h"

namespace zorvu::shell {
namespace {

class ProcessPlugin final : public Plugin {
 public:
  std::string_view name() const override { return "process"; }
  Check initialize(const AppConfig&, ShellHost& host) override {
    host_ = &host;
    return pass();
  }

  bool handle(PluginCall& call) override {
    if (call.command == "exit") {
      int code = 0;
      if (!exit_code(call.args, code)) {
        call.answer(call.args.failure());
        return true;
      }
      host_->exit_process(code);
      return true;
    }
    if (call.command == "restart") {
      call.answer(Reply::success_json("null"));
      host_->restart_process();
      return true;
    }
    return false;
  }

 private:
  // The exit status, 0 when the call names none.
  static bool exit_code(ArgReader& args, int& out) {
    const auto given = args.present("code");
    if (!given) return true;
    std::int64_t code = 0;
    if (given->get_int64().get(code) || code < std::numeric_limits<int>::min() || code > std::numeric_limits<int>::max()) {
      return args.reject("code", "expected i32");
    }
    out = static_cast<int>(code);
    return true;
  }

  ShellHost* host_ = nullptr;
};

}  // namespace

std::unique_ptr<Plugin> make_process_plugin() { return std::make_unique<ProcessPlugin>(); }

}  // namespace zorvu::shell
