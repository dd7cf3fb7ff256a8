#include "main/arg_reader.h"

#include "hardware/checks/format.h"

namespace zorvu {

const Json* ArgReader::find(std::string_view key) {
  if (std::holds_alternative<RawBody>(payload_)) {
    fail(key, fill("command {} expected a value for key {} but the IPC call used a bytes payload", {command_, key}));
    return nullptr;
  }
  const Json& arguments = std::get<Json>(payload_);
  if (arguments.is_object()) {
    const auto member = arguments.find(key);
    if (member != arguments.end()) return &*member;
  }
  fail(key, fill("command {} missing required key {}", {command_, key}));
  return nullptr;
}

void ArgReader::fail(std::string_view key, std::string_view message) {
  failure_ = fill("invalid args `{}` for command `{}`: {}", {key, command_, message});
}

}  // namespace zorvu
