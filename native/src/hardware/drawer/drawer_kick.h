#pragma once
// ESC p m t1 t2: a pulse on the drawer connector, 25 x 2 ms on and 250 x 2 ms off.
#include <array>
#include <cstdint>

namespace zorvu {

using DrawerKick = std::array<std::uint8_t, 5>;

// Pin 5 selects connector pin 5 (m = 1); every other value, pin 2 (m = 0). Callers check the pin.
constexpr DrawerKick drawer_kick_bytes(std::uint8_t pin) {
  return {0x1B, 0x70, static_cast<std::uint8_t>(pin == 5 ? 0x01 : 0x00), 0x19, 0xFA};
}

}  // namespace zorvu
