// The readers of the command sets' arguments declared in shell/plugin.h.
#include <string>

#include "shell/plugin.h"

namespace zorvu::shell {

std::optional<std::uint64_t> channel_id(JsonValue value) {
  std::string_view text;
  if (value.get_string().get(text) || !text.starts_with(kChannelPrefix)) return std::nullopt;
  const std::string_view digits = text.substr(kChannelPrefix.size());
  if (digits.empty() || digits.size() > 15 || digits.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  return std::stoull(std::string(digits));
}

bool read_id(ArgReader& args, std::string_view key, std::string_view what, std::uint64_t& out) {
  std::int64_t id = 0;
  const auto found = args.present(key);
  if (!found || found->get_int64().get(id) || id < 0) return args.reject(key, "expected " + std::string(what));
  out = static_cast<std::uint64_t>(id);
  return true;
}

std::string text_or(const ArgReader& args, std::string_view key, std::string_view fallback) {
  const auto found = args.present(key);
  std::string_view text;
  if (found && !found->get_string().get(text)) return std::string(text);
  return std::string(fallback);
}

Json json_or_null(const ArgReader& args, std::string_view key) {
  const auto found = args.present(key);
  return found ? Json::parse(simdjson::minify(*found)) : Json(nullptr);
}

}  // namespace zorvu::shell
