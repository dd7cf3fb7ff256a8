#pragma once
// ZeroMQ's base-85 text encoding: every 4 bytes become 5 printable characters.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace zorvu::shell {

// Encodes bytes whose count is a multiple of 4; nullopt otherwise.
std::optional<std::string> z85_encode(std::span<const std::uint8_t> bytes);

}  // namespace zorvu::shell
