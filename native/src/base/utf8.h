#pragma once
// The one UTF-8 decoder: well-formed sequences only, so no overlong forms, no surrogates
// (U+D800 to U+DFFF) and nothing above U+10FFFF; bytes C0, C1 and F5 to FF never begin one.
#include <cstddef>
#include <string>
#include <string_view>

namespace zorvu {

// Length of the well-formed sequence that starts at text[i], storing its code point in
// *code_point when given; 0 when the bytes there are not one.
std::size_t utf8_sequence_at(std::string_view text, std::size_t i, char32_t* code_point = nullptr);

// Appends the well-formed sequence at text[i], or U+FFFD in place of the one byte there that
// begins none; gives how many bytes of text it took.
std::size_t append_valid_utf8_at(std::string& out, std::string_view text, std::size_t i);

// The text with every byte that does not belong to a well-formed sequence replaced by U+FFFD.
std::string to_valid_utf8(std::string_view bytes);

}  // namespace zorvu
