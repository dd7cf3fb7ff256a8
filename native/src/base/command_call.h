#pragma once
// One page-to-native call as the shell hands it over: the name, the arguments (JSON from the
// page, or a raw byte body) and the answerer through which exactly one answer goes back.
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "base/json_value.h"
#include "base/reply.h"

namespace zorvu {

using RawBody = std::vector<std::uint8_t>;
using CommandPayload = std::variant<JsonTree, RawBody>;

struct CommandCall {
  std::string name;
  CommandPayload payload;
  std::function<void(Reply)> answer;
};

}  // namespace zorvu
