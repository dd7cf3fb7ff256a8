#include "hardware/checks/unicode.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "base/utf8.h"

namespace zorvu {
namespace {

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

// Length of the well-formed sequence at the start of text, with its code point; 0 if malformed.
std::size_t decode_first(std::string_view text, char32_t& out) { return utf8_sequence_at(text, 0, &out); }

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

struct UpperCase {
  char32_t code_point;
  char32_t upper[3];
};

constexpr UpperCase kUpperCase[] = {
#include "hardware/checks/upper_case_table.inc"
};

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

void append_upper_case(std::string& out, std::string_view text) {
  while (!text.empty()) {
    const char first = text.front();
    if (static_cast<unsigned char>(first) < 0x80) {
      out += (first >= 'a' && first <= 'z') ? static_cast<char>(first - 'a' + 'A') : first;
      text.remove_prefix(1);
      continue;
    }
    char32_t c = 0;
    const std::size_t length = decode_first(text, c);
    if (length == 0) {
      out += first;
      text.remove_prefix(1);
      continue;
    }
    const auto* found = std::lower_bound(std::begin(kUpperCase), std::end(kUpperCase), c,
                                         [](const UpperCase& row, char32_t key) { return row.code_point < key; });
    if (found != std::end(kUpperCase) && found->code_point == c) {
      for (const char32_t u : found->upper) {
        if (u != 0) append_utf8(out, u);
      }
    } else {
      out.append(text.substr(0, length));
    }
    text.remove_prefix(length);
  }
}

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
