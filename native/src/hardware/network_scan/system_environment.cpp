#include "hardware/network_scan/scan_subnet.h"
#include "platform/connect_lanes.h"

namespace zorvu {

ScanEnvironment system_scan_environment() {
  return ScanEnvironment{
      .connect_lanes = [](const std::vector<ScanLane>& lanes, std::uint64_t timeout_ms) {
        return platform::connect_lanes(lanes, platform::from_milliseconds(timeout_ms));
      },
  };
}

}  // namespace zorvu
