#include "hardware/discovery/thermal_brand.h"

#include <array>
#include <string_view>
#include <utility>

namespace zorvu {
namespace {

constexpr std::array<std::pair<std::uint16_t, std::string_view>, 10> kVendorBrands{{
    {0x04B8, "epson"},
    {0x0519, "star"},
    {0x0DD4, "bematech"},
    {0x20D1, "elgin"},
    {0x0404, "ncr"},
    {0x1A86, "citizen"},
    {0x0425, "custom"},
    {0x154F, "sewoo"},
    {0x0FE6, "datecs"},
    {0x2730, "rongta"},
}};

// Tried in this order, so a maker text naming two brands gets the earlier one.
constexpr std::array<std::string_view, 7> kManufacturerWords{"epson", "star",    "bematech", "elgin",
                                                             "ncr",   "citizen", "zebra"};

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

std::string guess_thermal_brand(std::uint16_t vid, const std::optional<std::string>& manufacturer) {
  for (const auto& [id, brand] : kVendorBrands) {
    if (id == vid) return std::string(brand);
  }
  if (!manufacturer) return "unknown";
  const std::string lowered = ascii_lower(*manufacturer);
  for (std::string_view word : kManufacturerWords) {
    if (lowered.find(word) != std::string::npos) return std::string(word);
  }
  return "unknown";
}

}  // namespace zorvu
