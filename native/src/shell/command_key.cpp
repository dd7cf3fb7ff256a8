#include "shell/command_key.h"

#include <array>
#include <cstdint>

#include "platform/random.h"
#include "shell/z85.h"

namespace zorvu::shell {

std::string new_command_key() {
  std::array<std::uint8_t, 16> bytes{};
  platform::system_random(bytes.data(), bytes.size());
  return *z85_encode(bytes);
}

bool same_key(std::string_view expected, std::string_view given) {
  if (expected.size() != given.size()) return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    difference |= static_cast<unsigned char>(expected[i] ^ given[i]);
  }
  return difference == 0;
}

}  // namespace zorvu::shell
