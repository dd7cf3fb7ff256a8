#pragma once
// UTF-8 and the system's UTF-16 texts, and the system's description of an error code; used by
// the Windows seams only.
#include <cstdint>
#include <string>
#include <string_view>

namespace zorvu::platform {

std::wstring widen(std::string_view text);
// An unpaired surrogate becomes U+FFFD.
std::string narrow(std::wstring_view text);
// The system's message for an error code, without its final full stop and line break, or
// "error N" when the system has none.
std::string system_message(std::uint32_t code);

}  // namespace zorvu::platform
