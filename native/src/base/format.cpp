#include "base/format.h"

#include <charconv>
#include <cmath>
#include <cstdint>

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

namespace {
// The text from whole cents, when value * 100 lies clearly off a half-cent: then the exactly
// rounded decimal of the double is that many cents, and this is the text to_chars would write.
// Near a half-cent (or beyond 2^53 cents) it says nothing, and the caller rounds exactly.
bool cents_text(double value, std::string& out) {
  const double scaled = std::fabs(value) * 100.0;
  // Below 1e13 the product is off by under 0.002 of a cent, well inside the margin.
  if (!(scaled < 1.0e13)) return false;
  // Rounded by conversion, far cheaper than a call to nearbyint: where the sum could round to
  // the wrong neighbour, scaled lies within a hair of a half-cent and is refused below anyway.
  auto cents = static_cast<std::uint64_t>(scaled + 0.5);
  if (std::fabs(scaled - static_cast<double>(cents)) > 0.49) return false;
  char buffer[24];
  char* end = buffer + sizeof buffer;
  char* at = end;
  *--at = static_cast<char>('0' + cents % 10);
  cents /= 10;
  *--at = static_cast<char>('0' + cents % 10);
  cents /= 10;
  *--at = '.';
  do {
    *--at = static_cast<char>('0' + cents % 10);
    cents /= 10;
  } while (cents != 0);
  if (std::signbit(value)) *--at = '-';
  out.assign(at, end);
  return true;
}
}  // namespace

std::string two_decimals(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  std::string text;
  if (cents_text(value, text)) return text;
  return to_chars_text(value, std::chars_format::fixed, 2);
}

std::string quantity_text(double quantity) {
  if (std::isfinite(quantity) && quantity == std::trunc(quantity)) {
    // Below 2^53 a whole double is exactly its integer, which prints far faster (-0 keeps its sign).
    if (std::fabs(quantity) < 9007199254740992.0) {
      char buffer[24];
      char* at = buffer;
      if (std::signbit(quantity)) *at++ = '-';
      at = std::to_chars(at, buffer + sizeof buffer, static_cast<std::uint64_t>(std::fabs(quantity))).ptr;
      return std::string(buffer, at);
    }
    return to_chars_text(quantity, std::chars_format::fixed, 0);
  }
  return shortest(quantity);
}

std::string hex_byte(std::uint8_t byte) {
  static constexpr char digits[] = "0123456789ABCDEF";
  return {digits[byte >> 4], digits[byte & 0x0F]};
}

}  // namespace zorvu
