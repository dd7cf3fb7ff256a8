#include "shell/router.h"

#include "shell/command_key.h"

namespace zorvu::shell {

void CommandRouter::dispatch(PageCall call) {
  // The expected key is never written out: the line names only what the call asked for.
  if (call.origin != app_origin_) {
    diagnostics_ << "zorvu-pos: dropped the call of `" << call.name << "` from another origin (" << call.origin
                 << ")\n";
    return;
  }
  if (!same_key(key_, call.key)) {
    diagnostics_ << "zorvu-pos: dropped the call of `" << call.name << "`: its command key does not match\n";
    return;
  }

  const auto plugin_command = parse_plugin_command(call.name);
  if (!plugin_command) {
    const std::string name = call.name;
    auto answer = call.answer;
    if (!handler_(CommandCall{std::move(call.name), std::move(call.payload), call.answer})) {
      answer(Reply::failure("Command " + name + " not found"));
    }
    return;
  }

  if (!acl_.allows(call.window, *plugin_command)) {
    call.answer(Reply::failure(not_allowed_text(call.name)));
    return;
  }
  ArgReader args(plugin_command->command, call.payload);
  for (Plugin* set : sets_) {
    if (set->name() != plugin_command->plugin) continue;
    PluginCall plugin_call{call.name, plugin_command->command, call.window, args, call.answer};
    if (set->handle(plugin_call)) return;
    break;
  }
  call.answer(Reply::failure("Command " + call.name + " not found"));
}

void CommandRouter::refuse_unreadable(PageCall call) {
  if (call.origin != app_origin_ || (!call.key.empty() && !same_key(key_, call.key))) {
    diagnostics_ << "zorvu-pos: dropped a page message that is not a command call\n";
    return;
  }
  call.answer(Reply::failure(call.name.empty() ? "invalid command call: the shell could not read it"
                                               : "invalid call of command `" + call.name + "`: the shell could not read it"));
}

}  // namespace zorvu::shell
