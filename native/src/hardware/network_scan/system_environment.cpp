#include "hardware/network_scan/scan_subnet.h"

namespace zorvu {

ScanEnvironment system_scan_environment() {
  return ScanEnvironment{
      .connect_and_close = [](const platform::SocketAddress& address, std::uint64_t timeout_ms) {
        // Closed at once on leaving: nothing is sent or read.
        return platform::tcp_connect(address, platform::from_milliseconds(timeout_ms)).ok();
      },
      .start_thread = [](std::function<void()> task) { return std::thread(std::move(task)); },
  };
}

}  // namespace zorvu
