#include "shell/builder.h"

#include <cstdio>
#include <cstdlib>

#include "shell/command_key.h"

namespace zorvu::shell {

ShellBuilder::ShellBuilder() : key_(new_command_key()), handler_([](CommandCall) { return false; }) {}

ShellBuilder& ShellBuilder::plugin(std::unique_ptr<Plugin> plugin) {
  plugins_.push_back(std::move(plugin));
  return *this;
}

ShellBuilder& ShellBuilder::invoke_handler(CommandHandler handler) {
  handler_ = std::move(handler);
  return *this;
}

void ShellBuilder::run(AppConfig config) {
  run_backend(ShellParts{std::move(key_), std::move(plugins_), std::move(handler_), std::move(config)});
}

void fatal(const std::string& what) {
  std::fprintf(stderr, "zorvu-pos: %s\n", what.c_str());
  std::fflush(stderr);
  std::_Exit(101);
}

}  // namespace zorvu::shell
