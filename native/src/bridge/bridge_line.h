#pragma once
// The line protocol of zorvu-bridge: one call per input line,
//   {"cmd": NAME, "args": ARGS}  or  {"cmd": NAME, "raw": "<base64>"},
// answered by one line, {"ok": VALUE} or {"error": TEXT}.
#include <optional>
#include <string>
#include <string_view>

#include "bridge/hardware_bodies.h"

namespace zorvu {

// The answer line for one input line (without its line feed); nullopt for a blank line.
std::optional<std::string> handle_bridge_line(std::string_view line, const HardwareBodies& bodies);

}  // namespace zorvu
