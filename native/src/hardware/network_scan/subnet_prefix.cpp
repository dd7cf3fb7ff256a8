#include "hardware/network_scan/subnet_prefix.h"

#include <vector>

#include "base/format.h"
#include "hardware/checks/unicode.h"

namespace zorvu {
namespace {

// An unsigned 8-bit decimal: one optional "+", then digits, leading zeros allowed.
bool is_octet(std::string_view part) {
  if (part.starts_with("+")) part.remove_prefix(1);
  if (part.empty()) return false;
  unsigned value = 0;
  for (char c : part) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
    if (value > 255) return false;
  }
  return true;
}

std::vector<std::string_view> split_at_dots(std::string_view text) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t dot = text.find('.', start);
    parts.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) return parts;
    start = dot + 1;
  }
}

}  // namespace

Result<std::string> validate_subnet_prefix(std::string_view prefix) {
  const std::string_view trimmed = trim_white_space(prefix);
  if (trimmed.empty()) return Err{"subnet_prefix is required (e.g. \"192.168.1\")"};
  const auto parts = split_at_dots(trimmed);
  if (parts.size() != 3) {
    return Err{fill("Invalid subnet prefix '{}' - expected format: \"192.168.1\"", {trimmed})};
  }
  for (std::string_view part : parts) {
    if (!is_octet(part)) return Err{fill("Invalid subnet prefix '{}' - octet '{}' is not 0-255", {trimmed, part})};
  }
  return std::string(trimmed);
}

}  // namespace zorvu
