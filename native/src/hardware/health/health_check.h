#pragma once
// Whether the terminal's receipt printer, cash drawer and kitchen device can be reached with
// the settings the page sends. Always answers a report; every problem is a device's status.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "base/result.h"
#include "hardware/records/records.h"

namespace zorvu {

inline constexpr std::chrono::milliseconds kHealthRetryPause{250};

// The probes a check runs and the pause between attempts, so that tests can count both.
struct HealthProbes {
  std::function<DeviceHealth(const std::string& host, std::uint16_t port)> probe_network_device;
  std::function<DeviceHealth(const std::string& port_name, std::uint32_t baud_rate)> probe_serial_port;
  std::function<Check(const std::string& printer_name)> probe_windows_printer;
  std::function<void(std::chrono::milliseconds)> sleep;
};

// The real probes and a real sleep.
HealthProbes system_health_probes();

HardwareHealthReport check_hardware(const HealthCheckConfig& config, const HealthProbes& probes);

// The command body.
HardwareHealthReport check_hardware(const HealthCheckConfig& config);

}  // namespace zorvu
