#include "main/bridge_line.h"

#include "hardware/records/json_writer.h"
#include "main/base64.h"
#include "main/invoke_handler.h"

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

  Json request = Json::parse(line, nullptr, /*allow_exceptions=*/false);
  if (request.is_discarded()) return error_line("line is not valid JSON");
  if (!request.is_object()) return error_line("line is not a JSON object");

  const auto cmd = request.find("cmd");
  if (cmd == request.end() || !cmd->is_string()) return error_line("line has no \"cmd\" string");
  const auto args = request.find("args");
  const auto raw = request.find("raw");
  if (args != request.end() && raw != request.end()) return error_line("line has both \"args\" and \"raw\"");

  CommandPayload payload = Json::object();
  if (raw != request.end()) {
    if (!raw->is_string()) return error_line("\"raw\" must be a base64 string");
    auto bytes = decode_base64(raw->get_ref<const std::string&>());
    if (!bytes) return error_line("\"raw\" is not valid base64");
    payload = std::move(*bytes);
  } else if (args != request.end()) {
    payload = std::move(*args);
  }

  const std::string name = cmd->get<std::string>();
  std::optional<Reply> reply;
  const bool recognised = invoke_handler(CommandCall{name, std::move(payload), [&reply](Reply r) { reply = std::move(r); }},
                                         bodies);
  if (!recognised) return error_line("Command " + name + " not found");
  if (!reply) return error_line("Command " + name + " gave no answer");
  return answer_line(*reply);
}

}  // namespace zorvu
