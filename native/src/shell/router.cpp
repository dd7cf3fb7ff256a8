#include "shell/router.h"

#include <exception>

#include "shell/command_key.h"

namespace zorvu::shell {

std::optional<std::uint64_t> channel_id(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  const std::string& text = value.get_ref<const std::string&>();
  if (!std::string_view(text).starts_with(kChannelPrefix)) return std::nullopt;
  const std::string digits = text.substr(kChannelPrefix.size());
  if (digits.empty() || digits.size() > 15 || digits.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  return std::stoull(digits);
}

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
  Json args = Json::object();
  if (const JsonTree* tree = std::get_if<JsonTree>(&call.payload); tree && !tree->value().is_null()) {
    args = Json::parse(simdjson::minify(tree->value()));
  }
  for (Plugin* set : sets_) {
    if (set->name() != plugin_command->plugin) continue;
    PluginCall plugin_call{call.name, plugin_command->command, call.window, args, call.answer};
    try {
      if (set->handle(plugin_call)) return;
    } catch (const std::exception& error) {
      call.answer(Reply::failure(error.what()));
      return;
    }
    break;
  }
  call.answer(Reply::failure("Command " + call.name + " not found"));
}

}  // namespace zorvu::shell
