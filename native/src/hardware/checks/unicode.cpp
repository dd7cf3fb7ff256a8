#include "hardware/checks/unicode.h"

#include <cstdint>

namespace zorvu {
namespace {

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

// Length of the well-formed sequence at the start of text, with its code point; 0 if malformed.
std::size_t decode_first(std::string_view text, char32_t& out) {
  const auto b0 = static_cast<std::uint8_t>(text[0]);
  std::size_t length = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || length > text.size()) return 0;
  char32_t c = length == 1 ? b0 : b0 & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto b = static_cast<std::uint8_t>(text[i]);
    if ((b & 0xC0) != 0x80) return 0;
    c = (c << 6) | (b & 0x3F);
  }
  out = c;
  return length;
}

// Start of the sequence that ends text, with its code point; npos if malformed.
std::size_t decode_last(std::string_view text, char32_t& out) {
  std::size_t start = text.size();
  for (int back = 0; back < 4 && start > 0; ++back) {
    --start;
    if ((static_cast<std::uint8_t>(text[start]) & 0xC0) != 0x80) {
      return decode_first(text.substr(start), out) == text.size() - start ? start : std::string_view::npos;
    }
  }
  return std::string_view::npos;
}

}  // namespace

std::string_view trim_white_space(std::string_view text) {
  char32_t c = 0;
  while (!text.empty()) {
    const std::size_t length = decode_first(text, c);
    if (length == 0 || !is_white_space(c)) break;
    text.remove_prefix(length);
  }
  while (!text.empty()) {
    const std::size_t start = decode_last(text, c);
    if (start == std::string_view::npos || !is_white_space(c)) break;
    text.remove_suffix(text.size() - start);
  }
  return text;
}

}  // namespace zorvu
