#include <limits>

#include "shell/plugins/plugins.h"

namespace zorvu::shell {
namespace {

class ProcessPlugin final : public Plugin {
 public:
  std::string_view name() const override { return "process"; }
  void initialize(const AppConfig&, ShellHost& host) override { host_ = &host; }

  bool handle(PluginCall& call) override {
    if (call.command == "exit") {
      const auto code = call.args.find("code");
      if (code != call.args.end() && !(code->is_number_integer() && code->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                       code->get<std::int64_t>() <= std::numeric_limits<int>::max())) {
        throw std::runtime_error("invalid args `code` for command `exit`: expected i32");
      }
      host_->exit_process(code == call.args.end() ? 0 : code->get<int>());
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
  ShellHost* host_ = nullptr;
};

}  // namespace

std::unique_ptr<Plugin> make_process_plugin() { return std::make_unique<ProcessPlugin>(); }

}  // namespace zorvu::shell
