#pragma once
// The scan of one IPv4 /24 network for the device ports of the probe table: one thread per
// host address, each trying the twelve ports in turn; only whether a connection can be made
// is tested.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "hardware/records/records.h"
#include "hardware/result.h"
#include "platform/net.h"

namespace zorvu {

// What a scan needs from the system, so that tests can refuse threads or fake connects.
struct ScanEnvironment {
  // Whether a TCP connection can be made within the time-out; the connection is closed at once.
  std::function<bool(const platform::SocketAddress& address, std::uint64_t timeout_ms)> connect_and_close;
  // Starts a thread running the task; throws std::system_error when the system refuses one.
  std::function<std::thread(std::function<void()> task)> start_thread;
};

// Real sockets and threads.
ScanEnvironment system_scan_environment();

inline constexpr std::uint64_t kScanTimeoutMinMs = 50;
inline constexpr std::uint64_t kScanTimeoutMaxMs = 5000;
inline constexpr int kScanFirstHost = 1;
inline constexpr int kScanLastHost = 254;

std::uint64_t clamp_scan_timeout(std::uint64_t timeout_ms);

// The open device ports of one host, in table order.
std::vector<DiscoveredDevice> scan_host_ports(const std::string& host, std::uint64_t timeout_ms,
                                              const ScanEnvironment& environment);

// True when a sorts before b: by address (unparsable hosts first, IPv4 before IPv6), then port.
bool compare_discovered_devices(const DiscoveredDevice& a, const DiscoveredDevice& b);

Result<std::vector<DiscoveredDevice>> scan_subnet(std::string_view subnet_prefix, std::uint64_t timeout_ms,
                                                  const ScanEnvironment& environment);

// The command body.
Result<std::vector<DiscoveredDevice>> discover_network_hardware(const std::string& subnet_prefix,
                                                                std::uint64_t timeout_ms);

}  // namespace zorvu
