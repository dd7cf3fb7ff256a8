#include "base/format.h"

#include <charconv>
#include <cmath>

namespace zorvu {

std::string fill(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(pattern.size() + 32);
  auto next = args.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{' && i + 1 < pattern.size() && pattern[i + 1] == '}' && next != args.end()) {
      out += *next++;
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

namespace {
std::string to_chars_text(double value, std::chars_format format, int precision) {
  // 1e308 in fixed notation needs 309 digits plus sign and decimals.
  char buffer[400];
  auto result = precision < 0 ? std::to_chars(buffer, buffer + sizeof buffer, value, format)
                              : std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
  return std::string(buffer, result.ptr);
}
}  // namespace

std::string shortest(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  return to_chars_text(value, std::chars_format::fixed, -1);
}

std::string two_decimals(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  return to_chars_text(value, std::chars_format::fixed, 2);
}

std::string quantity_text(double quantity) {
  if (std::isfinite(quantity) && quantity == std::trunc(quantity)) {
    return to_chars_text(quantity, std::chars_format::fixed, 0);
  }
  return shortest(quantity);
}

std::string hex_byte(std::uint8_t byte) {
  static constexpr char digits[] = "0123456789ABCDEF";
  return {digits[byte >> 4], digits[byte & 0x0F]};
}

}  // namespace zorvu
