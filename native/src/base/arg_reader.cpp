#include "base/arg_reader.h"

#include "base/format.h"

namespace zorvu {

std::optional<JsonValue> ArgReader::find(std::string_view key) {
  if (std::holds_alternative<RawBody>(payload_)) {
    fail(key, fill("command {} expected a value for key {} but the IPC call used a bytes payload", {command_, key}));
    return std::nullopt;
  }
  if (auto member = find_member(std::get<JsonTree>(payload_).value(), key)) return member;
  fail(key, fill("command {} missing required key {}", {command_, key}));
  return std::nullopt;
}

std::optional<JsonValue> ArgReader::present(std::string_view key) const {
  const JsonTree* tree = std::get_if<JsonTree>(&payload_);
  return tree ? find_member(tree->value(), key) : std::nullopt;
}

void ArgReader::fail(std::string_view key, std::string_view message) {
  failure_ = fill("invalid args `{}` for command `{}`: {}", {key, command_, message});
}

}  // namespace zorvu
