#include "hardware/network_scan/scan_subnet.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "hardware/checks/format.h"
#include "hardware/network_scan/device_probe_table.h"
#include "hardware/network_scan/subnet_prefix.h"

namespace zorvu {
namespace {

// The one structure the workers share: the list they append to, behind its mutex. A worker
// that fails while holding the lock marks it broken, as a poisoned lock would be.
struct SharedFindings {
  std::mutex mutex;
  std::vector<DiscoveredDevice> devices;
  bool broken = false;
};

struct Worker {
  std::thread thread;
  std::shared_ptr<std::atomic<bool>> faulted;
};

// The body of one worker thread. A failure inside it is reported through `faulted` when the
// worker is joined, never by ending the program.
void scan_host_worker(const std::string& host, std::uint64_t timeout_ms, const ScanEnvironment& environment,
                      SharedFindings& findings, std::atomic<bool>& faulted) {
  try {
    std::vector<DiscoveredDevice> found = scan_host_ports(host, timeout_ms, environment);
    if (found.empty()) return;
    std::lock_guard lock(findings.mutex);
    if (findings.broken) {
      faulted = true;
      return;
    }
    try {
      findings.devices.insert(findings.devices.end(), std::make_move_iterator(found.begin()),
                              std::make_move_iterator(found.end()));
    } catch (...) {
      findings.broken = true;
      throw;
    }
  } catch (...) {
    faulted = true;
  }
}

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

std::vector<DiscoveredDevice> scan_host_ports(const std::string& host, std::uint64_t timeout_ms,
                                              const ScanEnvironment& environment) {
  const std::uint64_t timeout = clamp_scan_timeout(timeout_ms);
  std::vector<DiscoveredDevice> found;
  for (const DeviceProbeRow& row : kDeviceProbeTable) {
    const std::string port = decimal(row.port);
    const auto address = platform::parse_socket_address(host + ":" + port, platform::AddressForms::ipv4_or_ipv6);
    if (!address || !environment.connect_and_close(*address, timeout)) continue;
    found.push_back({host, row.port, std::string(row.device_type), fill("{} at {}:{}", {row.description, host, port})});
  }
  return found;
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
  auto prefix = validate_subnet_prefix(subnet_prefix);
  if (!prefix) return Err{prefix.error()};

  auto findings = std::make_shared<SharedFindings>();
  // Workers may outlive a failed call, so they hold their own share of the environment too.
  auto shared_environment = std::make_shared<const ScanEnvironment>(environment);
  std::vector<Worker> workers;
  workers.reserve(kScanLastHost);
  for (int n = kScanFirstHost; n <= kScanLastHost; ++n) {
    auto faulted = std::make_shared<std::atomic<bool>>(false);
    std::string host = prefix.value() + "." + decimal(static_cast<std::uint64_t>(n));
    auto task = [host, timeout_ms, findings, shared_environment, faulted] {
      scan_host_worker(host, timeout_ms, *shared_environment, *findings, *faulted);
    };
    try {
      workers.push_back({environment.start_thread(std::move(task)), std::move(faulted)});
    } catch (const std::exception& error) {
      // The workers already running hold shares of the list; let them finish before answering.
      for (Worker& worker : workers) worker.thread.join();
      return Err{fill("Cannot start the scan thread for {}: {}", {host, error.what()})};
    }
  }

  for (std::size_t i = 0; i < workers.size(); ++i) {
    workers[i].thread.join();
    if (*workers[i].faulted) {
      // The rest finish on their own; what they find is dropped with the list.
      for (std::size_t j = i + 1; j < workers.size(); ++j) workers[j].thread.detach();
      return Err{"Thread panicked during subnet scan"};
    }
  }

  if (findings.use_count() != 1) return Err{"Internal scan error: arc still held"};
  if (findings->broken) return Err{"Mutex poisoned"};
  std::vector<DiscoveredDevice> devices = std::move(findings->devices);
  std::stable_sort(devices.begin(), devices.end(), compare_discovered_devices);
  return devices;
}

Result<std::vector<DiscoveredDevice>> discover_network_hardware(const std::string& subnet_prefix,
                                                                std::uint64_t timeout_ms) {
  return scan_subnet(subnet_prefix, timeout_ms, system_scan_environment());
}

}  // namespace zorvu
