// zorvu-bridge: drives the hardware commands without a window, one JSON call per line.
#include <iostream>
#include <string>

#include "bridge/bridge_line.h"
#include "platform/standard_streams.h"

int main() {
  zorvu::platform::use_binary_standard_streams();
  std::ios::sync_with_stdio(false);
  std::string line;
  while (std::getline(std::cin, line)) {
    if (auto answer = zorvu::handle_bridge_line(line, zorvu::program_hardware_bodies())) {
      std::cout << *answer << '\n' << std::flush;
    }
  }
  return 0;
}
