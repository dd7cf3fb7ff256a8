#include "hardware/network_scan/scan_subnet.h"

#include <algorithm>
#include <array>
#include <optional>

#include "base/format.h"
#include "hardware/network_scan/device_probe_table.h"
#include "hardware/network_scan/subnet_prefix.h"

namespace zorvu {
namespace {

// An address's place in the order: IPv4 before IPv6, then the address as a big-endian number.
using IpOrderKey = std::pair<int, std::array<std::uint8_t, 16>>;

std::optional<IpOrderKey> ip_order_key(const std::string& host) {
  auto address = platform::parse_socket_address(host + ":0", platform::AddressForms::ipv4_only);
  if (!address) address = platform::parse_socket_address("[" + host + "]:0", platform::AddressForms::ipv4_or_ipv6);
  if (!address) return std::nullopt;
  return IpOrderKey{address->family == platform::SocketAddress::Family::ipv4 ? 4 : 6, address->address};
}

}  // namespace

std::uint64_t clamp_scan_timeout(std::uint64_t timeout_ms) {
  return std::clamp(timeout_ms, kScanTimeoutMinMs, kScanTimeoutMaxMs);
}

bool compare_discovered_devices(const DiscoveredDevice& a, const DiscoveredDevice& b) {
  const auto ip_a = ip_order_key(a.host);
  const auto ip_b = ip_order_key(b.host);
  // No address (nullopt) sorts before every address.
  if (ip_a != ip_b) return ip_a < ip_b;
  return a.port < b.port;
}

Result<std::vector<DiscoveredDevice>> scan_subnet(std::string_view subnet_prefix, std::uint64_t timeout_ms,
                                                  const ScanEnvironment& environment) {
  ZORVU_TRY(const std::string prefix, validate_subnet_prefix(subnet_prefix));

  const std::uint64_t timeout = clamp_scan_timeout(timeout_ms);
  // One lane per host that is an address, its ports in table order.
  struct Host {
    std::string name;
    std::vector<const DeviceProbeRow*> rows;
  };
  std::vector<Host> hosts;
  std::vector<ScanLane> lanes;
  for (int n = kScanFirstHost; n <= kScanLastHost; ++n) {
    Host host{prefix + "." + decimal(static_cast<std::uint64_t>(n)), {}};
    ScanLane lane;
    for (const DeviceProbeRow& row : kDeviceProbeTable) {
      const auto address =
          platform::parse_socket_address(host.name + ":" + decimal(row.port), platform::AddressForms::ipv4_or_ipv6);
      if (!address) continue;
      lane.push_back(*address);
      host.rows.push_back(&row);
    }
    if (lane.empty()) continue;
    hosts.push_back(std::move(host));
    lanes.push_back(std::move(lane));
  }

  std::vector<std::vector<bool>> taken;
  try {
    taken = lanes.empty() ? taken : environment.connect_lanes(lanes, timeout);
  } catch (...) {
    return Err{"Thread panicked during subnet scan"};
  }
  std::vector<DiscoveredDevice> devices;
  for (std::size_t h = 0; h < hosts.size(); ++h) {
    for (std::size_t p = 0; p < hosts[h].rows.size(); ++p) {
      if (h >= taken.size() || p >= taken[h].size() || !taken[h][p]) continue;
      const DeviceProbeRow& row = *hosts[h].rows[p];
      const std::string& name = hosts[h].name;
      devices.push_back({name, row.port, std::string(row.device_type),
                         fill("{} at {}:{}", {row.description, name, decimal(row.port)})});
    }
  }
  std::stable_sort(devices.begin(), devices.end(), compare_discovered_devices);
  return devices;
}

Result<std::vector<DiscoveredDevice>> discover_network_hardware(const std::string& subnet_prefix,
                                                                std::uint64_t timeout_ms) {
  return scan_subnet(subnet_prefix, timeout_ms, system_scan_environment());
}

}  // namespace zorvu
