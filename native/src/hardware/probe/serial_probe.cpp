#include "base/format.h"
#include "hardware/channels/channels.h"
#include "hardware/checks/unicode.h"
#include "hardware/probe/device_probes.h"

namespace zorvu {

DeviceHealth probe_serial_port(const std::string& port_name, std::uint32_t baud_rate) {
  if (trim_white_space(port_name).empty()) return {port_name, "not_configured", "No serial port configured", "none"};
  const std::uint32_t baud = baud_rate == 0 ? 9600 : baud_rate;
  // Opened and released at once: nothing is written.
  const auto port = open_serial_port(port_name, baud, kSerialProbeTimeoutMs);
  if (!port) return {port_name, "unreachable", port.error(), "serial_escpos"};
  return {port_name, "ok", fill("Serial port {} reachable at {} baud", {port_name, decimal(baud)}), "serial_escpos"};
}

}  // namespace zorvu
