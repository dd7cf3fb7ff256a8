#include "bridge/bridge_line.h"

#include "base/base64.h"
#include "base/json_writer.h"
#include "bridge/invoke_handler.h"

namespace zorvu {
namespace {

std::string error_line(std::string_view text) {
  std::string out;
  JsonObjectWriter(out).field("error", text).close();
  return out;
}

std::string answer_line(const Reply& reply) {
  if (!reply.ok) return error_line(reply.body);
  std::string out;
  JsonObjectWriter writer(out);
  writer.raw_field("ok") += reply.body;
  writer.close();
  return out;
}

bool is_blank(std::string_view line) {
  return line.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

std::optional<std::string> handle_bridge_line(std::string_view line, const HardwareBodies& bodies) {
  if (is_blank(line)) return std::nullopt;

  const std::optional<JsonTree> request = JsonTree::parse(line);
  if (!request) return error_line("line is not valid JSON");
  if (request->value().type() != JsonType::OBJECT) return error_line("line is not a JSON object");

  const auto member = [&request](std::string_view key) { return find_member(request->value(), key); };
  const auto cmd = member("cmd");
  if (!cmd || cmd->type() != JsonType::STRING) return error_line("line has no \"cmd\" string");
  const auto args = member("args");
  const auto raw = member("raw");
  if (args && raw) return error_line("line has both \"args\" and \"raw\"");

  CommandPayload payload = JsonTree::empty_object();
  if (raw) {
    std::string_view text;
    if (raw->get_string().get(text)) return error_line("\"raw\" must be a base64 string");
    auto bytes = decode_base64(text);
    if (!bytes) return error_line("\"raw\" is not valid base64");
    payload = std::move(*bytes);
  } else if (args) {
    payload = request->at(*args);
  }

  const std::string name(cmd->get_string().value_unsafe());
  std::optional<Reply> reply;
  const bool recognised = invoke_handler(CommandCall{name, std::move(payload), [&reply](Reply r) { reply = std::move(r); }},
                                         bodies);
  if (!recognised) return error_line("Command " + name + " not found");
  if (!reply) return error_line("Command " + name + " gave no answer");
  return answer_line(*reply);
}

}  // namespace zorvu
