#pragma once
// The scan of one IPv4 /24 network for the device ports of the probe table: every host at
// once on one thread, each host trying the twelve ports in turn; only whether a connection
// can be made is tested.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "hardware/records/records.h"
#include "platform/net.h"

namespace zorvu {

// One host's addresses to try, in order.
using ScanLane = std::vector<platform::SocketAddress>;

// What a scan needs from the system, so that tests can fake connects.
struct ScanEnvironment {
  // Per lane, per address: whether a TCP connection can be made within the time-out (closed at
  // once). The lanes run side by side, the addresses of one lane one after another.
  std::function<std::vector<std::vector<bool>>(const std::vector<ScanLane>& lanes, std::uint64_t timeout_ms)>
      connect_lanes;
};

// Real sockets.
ScanEnvironment system_scan_environment();

inline constexpr std::uint64_t kScanTimeoutMinMs = 50;
inline constexpr std::uint64_t kScanTimeoutMaxMs = 5000;
inline constexpr int kScanFirstHost = 1;
inline constexpr int kScanLastHost = 254;

std::uint64_t clamp_scan_timeout(std::uint64_t timeout_ms);

// True when a sorts before b: by address (unparsable hosts first, IPv4 before IPv6), then port.
bool compare_discovered_devices(const DiscoveredDevice& a, const DiscoveredDevice& b);

Result<std::vector<DiscoveredDevice>> scan_subnet(std::string_view subnet_prefix, std::uint64_t timeout_ms,
                                                  const ScanEnvironment& environment);

// The command body.
Result<std::vector<DiscoveredDevice>> discover_network_hardware(const std::string& subnet_prefix,
                                                                std::uint64_t timeout_ms);

}  // namespace zorvu
