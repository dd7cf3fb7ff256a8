#pragma once
// The two plug-ins the program registers: "process" and "updater".
#include <memory>

#include "shell/plugin.h"

namespace zorvu::shell {

// `exit` (argument `code`) and `restart`.
std::unique_ptr<Plugin> make_process_plugin();

// `check`, `download`, `install`, `download_and_install`; reads the "updater" section of the
// configuration's plug-in settings when initialised.
std::unique_ptr<Plugin> make_updater_plugin();

}  // namespace zorvu::shell
