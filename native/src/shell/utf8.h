#pragma once
#include <string>
#include <string_view>

namespace zorvu::shell {

// The text with every byte that does not belong to a well-formed UTF-8 sequence replaced by U+FFFD.
std::string to_valid_utf8(std::string_view bytes);

}  // namespace zorvu::shell
