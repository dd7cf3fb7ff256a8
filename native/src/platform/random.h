#pragma once
// The system random generator (getrandom on Linux, BCryptGenRandom on Windows).
#include <cstddef>
#include <cstdint>

namespace zorvu::platform {

// Fills `out` with `size` bytes from the system generator; throws std::system_error when the
// generator fails, which at start-up is fatal.
void system_random(std::uint8_t* out, std::size_t size);

}  // namespace zorvu::platform
