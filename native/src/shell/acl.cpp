#include "shell/acl.h"

namespace zorvu::shell {

std::optional<PluginCommand> parse_plugin_command(std::string_view name) {
  constexpr std::string_view kPrefix = "plugin:";
  if (!name.starts_with(kPrefix)) return std::nullopt;
  name.remove_prefix(kPrefix.size());
  const auto bar = name.find('|');
  if (bar == std::string_view::npos || bar == 0 || bar + 1 == name.size()) return std::nullopt;
  return PluginCommand{name.substr(0, bar), name.substr(bar + 1)};
}

bool Acl::allows(std::string_view window, const PluginCommand& command) const {
  for (const Grant& grant : grants_) {
    if (grant.window == window && grant.plugin == command.plugin && grant.command == command.command) return true;
  }
  return false;
}

std::string not_allowed_text(std::string_view command_name) {
  return "Command " + std::string(command_name) + " not allowed by ACL";
}

}  // namespace zorvu::shell
