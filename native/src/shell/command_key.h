#pragma once
// The per-launch command key every page call must carry: 16 fresh random bytes as Z85 text.
#include <string>
#include <string_view>

namespace zorvu::shell {

std::string new_command_key();

// Compares without an early exit, so timing does not tell how much of a guess was right.
bool same_key(std::string_view expected, std::string_view given);

}  // namespace zorvu::shell
