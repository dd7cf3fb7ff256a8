#include "shell/plugins/plugins.h"

namespace zorvu::shell {
namespace {

constexpr std::string_view kCommands[] = {"check", "download", "install", "download_and_install"};

class UpdaterPlugin final : public Plugin {
 public:
  std::string_view name() const override { return "updater"; }

  void initialize(const AppConfig& config, ShellHost&) override {
    const auto settings = config.plugins.find("updater");
    if (settings == config.plugins.end() || !settings->is_object()) {
      throw std::runtime_error("the updater plug-in has no settings");
    }
    const auto endpoints = settings->find("endpoints");
    const auto pubkey = settings->find("pubkey");
    if (endpoints == settings->end() || !endpoints->is_array() || endpoints->empty() || pubkey == settings->end() ||
        !pubkey->is_string()) {
      throw std::runtime_error("the updater plug-in needs `endpoints` and `pubkey`");
    }
  }

  bool handle(PluginCall& call) override {
    for (std::string_view command : kCommands) {
      if (call.command != command) continue;
      call.answer(Reply::failure("The updater is not available in this build"));
      return true;
    }
    return false;
  }
};

}  // namespace

std::unique_ptr<Plugin> make_updater_plugin() { return std::make_unique<UpdaterPlugin>(); }

}  // namespace zorvu::shell
