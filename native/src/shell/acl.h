#pragma once
// The window's permission check for plug-in commands ("plugin:<plug-in>|<command>").
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zorvu::shell {

struct Grant {
  std::string_view plugin;
  std::string_view command;
  std::string_view window;  // the one window label the grant holds for
};

// A plug-in command name split into its two parts; nullopt for a name of another form.
struct PluginCommand {
  std::string_view plugin;
  std::string_view command;
};
std::optional<PluginCommand> parse_plugin_command(std::string_view name);

class Acl {
 public:
  explicit Acl(std::span<const Grant> grants) : grants_(grants.begin(), grants.end()) {}

  bool allows(std::string_view window, const PluginCommand& command) const;
  std::size_t size() const { return grants_.size(); }
  std::span<const Grant> grants() const { return grants_; }

 private:
  std::vector<Grant> grants_;
};

// "Command {} not allowed by ACL" with the full command name.
std::string not_allowed_text(std::string_view command_name);

}  // namespace zorvu::shell
