#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace zorvu {

// Standard alphabet, padding optional; nullopt for anything else.
std::optional<std::vector<std::uint8_t>> decode_base64(std::string_view text);

}  // namespace zorvu
