#pragma once
// The receipt-printer brand behind a USB serial adapter, guessed from its vendor id and,
// failing that, from its manufacturer text.
#include <cstdint>
#include <optional>
#include <string>

namespace zorvu {

std::string guess_thermal_brand(std::uint16_t vid, const std::optional<std::string>& manufacturer);

}  // namespace zorvu
