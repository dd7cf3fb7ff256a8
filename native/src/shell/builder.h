#pragma once
// The shell builder: the per-launch command key, the plug-ins in registration order and the
// command handler, then `run` with the configuration.
#include <memory>
#include <string>
#include <vector>

#include "shell/app_config.h"
#include "shell/plugin.h"
#include "shell/router.h"

namespace zorvu::shell {

// The app's own origin: the only one whose pages get the bridge and may call commands.
inline constexpr std::string_view kAppOrigin = "zorvu://pos";

class ShellBuilder {
 public:
  // Draws the command key; a failing random generator throws.
  ShellBuilder();

  ShellBuilder& plugin(std::unique_ptr<Plugin> plugin);
  // Replaces the default handler, which knows no command.
  ShellBuilder& invoke_handler(CommandHandler handler);

  const std::string& command_key() const { return key_; }

  // Builds the application and runs its event loop on this thread; ends the process
  // (0 when the last window closes, 101 after a fatal failure).
  [[noreturn]] void run(AppConfig config);

 private:
  std::string key_;
  std::vector<std::unique_ptr<Plugin>> plugins_;
  CommandHandler handler_;
};

// The backend's half of `run` (shell/gtk/ here).
struct ShellParts {
  std::string key;
  std::vector<std::unique_ptr<Plugin>> plugins;
  CommandHandler handler;
  AppConfig config;
};
[[noreturn]] void run_backend(ShellParts parts);

// Writes "zorvu-pos: <what>" on standard error and ends the process with 101.
[[noreturn]] void fatal(const std::string& what);

}  // namespace zorvu::shell
