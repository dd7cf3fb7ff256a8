#pragma once
// The two plug-ins the program registers: "process" and "updater".
#include <functional>
#include <memory>

#include "shell/plugin.h"

namespace zorvu::updater {
struct Settings;
}

namespace zorvu::shell {

// `exit` (argument `code`) and `restart`.
std::unique_ptr<Plugin> make_process_plugin();

// `check`, `download`, `install`, `download_and_install`; reads the "updater" section of the
// configuration's plug-in settings when initialised.
// `adjust` lets a test point the settings' test-only members (its certificate authority, its
// stand-in program file) at its own fixtures.
using UpdaterAdjust = std::function<void(updater::Settings&)>;
std::unique_ptr<Plugin> make_updater_plugin(UpdaterAdjust adjust = {});

}  // namespace zorvu::shell
