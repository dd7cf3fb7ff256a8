#include "shell/page/page_scripts.h"

namespace zorvu::shell::page {

std::string ipc_script(std::string_view command_key) {
  static constexpr std::string_view kPlaceholder = "@@ZORVU_COMMAND_KEY@@";
  std::string script(ipc_js);
  const auto at = script.find(kPlaceholder);
  if (at != std::string::npos) script.replace(at, kPlaceholder.size(), command_key);
  return script;
}

}  // namespace zorvu::shell::page
