// The desktop program: the shell with its two plug-ins and the hardware command table, the
// compiled-in configuration built on a start-up thread, then the window's event loop.
#include <cstdlib>
#include <exception>
#include <optional>

#include "bridge/invoke_handler.h"
#include "config/app_context.h"
#include "platform/installer.h"
#include "platform/thread.h"
#include "shell/builder.h"
#include "shell/plugins/plugins.h"
#include "shell/updater/updater.h"

namespace zorvu::shell {
const EmbeddedAssets& program_assets();
}

namespace {

#ifdef ZORVU_AUTOMATION
// Only the automation build, which a test drives: its release server, key and certificate
// authority come from the test's environment.
void test_release_server(zorvu::updater::Settings& settings) {
  if (const char* endpoint = std::getenv("ZORVU_TEST_UPDATER_ENDPOINT")) settings.endpoints = {endpoint};
  if (const char* key = std::getenv("ZORVU_TEST_UPDATER_PUBKEY")) settings.pubkey = key;
  if (const char* authority = std::getenv("ZORVU_TEST_UPDATER_CA_FILE")) settings.ca_file = authority;
}
zorvu::shell::UpdaterAdjust updater_adjust() { return test_release_server; }
#else
zorvu::shell::UpdaterAdjust updater_adjust() { return {}; }
#endif

}  // namespace

int main() {
  using namespace zorvu;
  // Before anything could install over it: restart and install use this name.
  platform::program_path();
  try {
    shell::ShellBuilder builder;
    builder.plugin(shell::make_process_plugin());
    builder.plugin(shell::make_updater_plugin(updater_adjust()));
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
