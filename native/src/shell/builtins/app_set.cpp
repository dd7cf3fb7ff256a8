#include "shell/builtins/builtin_sets.h"

namespace zorvu::shell {
namespace {

// Identity of the application as the page reads it.
class AppSet final : public Plugin {
 public:
  explicit AppSet(const AppConfig& config) : config_(config) {}
  std::string_view name() const override { return "app"; }

  bool handle(PluginCall& call) override {
    const std::string_view c = call.command;
    if (c == "name") call.answer(ok_json(config_.product_name));
    else if (c == "version") call.answer(ok_json(config_.version));
    else if (c == "identifier") call.answer(ok_json(config_.identifier));
    else if (c == "shell_version") call.answer(ok_json(config_.version));
    // Not installed from a bundle: the program runs as built.
    else if (c == "bundle_type") call.answer(ok_json(nullptr));
    else if (c == "supports_multiple_windows") call.answer(ok_json(true));
    // App-level events (a mobile back button, say) never fire on this desktop: the listener is kept by the page.
    else if (c == "register_listener" || c == "remove_listener") call.answer(ok_json(nullptr));
    else return false;
    return true;
  }

 private:
  const AppConfig& config_;
};

}  // namespace

std::unique_ptr<Plugin> make_app_set(const AppConfig& config) { return std::make_unique<AppSet>(config); }

}  // namespace zorvu::shell
