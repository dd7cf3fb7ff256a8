#pragma once
// The page-side scripts, embedded at build time from the .js files beside this header.
#include <string>
#include <string_view>

namespace zorvu::shell::page {

extern const std::string_view ipc_js;         // the keyed transport (shell-internal)
extern const std::string_view cookie_jar_js;  // document.cookie for the app's origin (shell-internal)
extern const std::string_view core_js;        // window.__ZORVU__
extern const std::string_view process_js;
extern const std::string_view updater_js;

// The transport with this launch's command key written in.
std::string ipc_script(std::string_view command_key);

}  // namespace zorvu::shell::page
