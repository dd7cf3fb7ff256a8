#pragma once
// Whether one configured device can be reached. Each probe opens, identifies at most once and
// closes; every outcome is a value.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"
#include "hardware/records/records.h"

namespace zorvu {

inline constexpr std::uint64_t kSerialProbeTimeoutMs = 2000;

// The device type a network port stands for ("unknown" for a port of no known device).
std::string_view network_port_device_type(std::uint16_t port);

DeviceHealth probe_network_device(const std::string& host, std::uint16_t port);
DeviceHealth probe_serial_port(const std::string& port_name, std::uint32_t baud_rate);
// Success, or "Cannot open Windows printer '{}'".
Check probe_windows_printer(const std::string& printer_name);

}  // namespace zorvu
