#pragma once
#include <string>
#include <string_view>

namespace zorvu {

// Removes characters with the Unicode White_Space property from both ends of UTF-8 text.
std::string_view trim_white_space(std::string_view text);

// Appends text converted to upper case by the full Unicode mapping (ß becomes SS). Bytes that
// are not well-formed UTF-8 are appended unchanged.
void append_upper_case(std::string& out, std::string_view text);

}  // namespace zorvu
