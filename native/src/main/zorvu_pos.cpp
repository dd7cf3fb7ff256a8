// The desktop program: the shell with its two plug-ins and the hardware command table, the
// compiled-in configuration built on a start-up thread, then the window's event loop.
#include <exception>
#include <optional>

#include "config/app_context.h"
#include "main/invoke_handler.h"
#include "platform/thread.h"
#include "shell/builder.h"
#include "shell/plugins/plugins.h"

namespace zorvu::shell {
const EmbeddedAssets& program_assets();
}

int main() {
  using namespace zorvu;
  try {
    shell::ShellBuilder builder;
    builder.plugin(shell::make_process_plugin());
    builder.plugin(shell::make_updater_plugin());
    builder.invoke_handler([](CommandCall call) { return invoke_handler(std::move(call)); });

    std::optional<shell::AppConfig> config;
    bool failed = false;
    constexpr std::size_t kStack = 8 * 1024 * 1024;
    const std::string error = platform::run_and_join("zorvu-app-context", kStack, [&] {
      try {
        config = build_app_context(shell::program_assets());
      } catch (...) {
        failed = true;
      }
    });
    if (!error.empty()) shell::fatal("unable to create thread with 8MiB stack: " + error);
    if (failed || !config) shell::fatal("the shell's generated application context failed during creation");

    builder.run(std::move(*config));
  } catch (const std::exception& failure) {
    shell::fatal(failure.what());
  }
}
