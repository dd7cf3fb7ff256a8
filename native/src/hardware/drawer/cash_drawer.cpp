#include "hardware/drawer/cash_drawer.h"

#include "hardware/checks/field_checks.h"
#include "hardware/checks/format.h"
#include "hardware/checks/unicode.h"
#include "hardware/drawer/drawer_kick.h"

namespace zorvu {

Result<std::string> open_cash_drawer(std::string_view printer_name, const DeviceChannels& channels) {
  const std::string_view name = trim_white_space(printer_name);
  if (name.empty()) return Err{"Printer name is required"};
  // The spooler path has no pin choice: a drawer on pin 5 of a spooler printer cannot be opened here.
  constexpr DrawerKick kick = drawer_kick_bytes(2);
  if (auto sent = channels.spooler_write_raw(name, kick, "Open Drawer"); !sent) return Err{sent.error()};
  return std::string("Drawer opened successfully!");
}

Result<std::string> open_cash_drawer_serial(std::string_view port_name, std::uint32_t baud_rate, std::uint8_t pin,
                                            const DeviceChannels& channels) {
  auto name = validate_serial_port_name(port_name);
  if (!name) return Err{name.error()};
  auto baud = check_baud_rate(baud_rate);
  if (!baud) return Err{baud.error()};
  if (auto checked = validate_drawer_pin(pin); !checked) return Err{checked.error()};
  const DrawerKick kick = drawer_kick_bytes(pin);
  if (auto sent = channels.serial_write(name.value(), baud.value(), kDrawerSerialTimeoutMs, kick); !sent) {
    return Err{sent.error()};
  }
  return fill("Drawer opened via serial {}", {name.value()});
}

Result<std::string> open_cash_drawer_network(std::string_view host, std::uint16_t port, std::uint8_t pin,
                                             const DeviceChannels& channels) {
  auto address = validate_host(host);
  if (!address) return Err{address.error()};
  if (auto checked = check_tcp_port(port); !checked) return Err{checked.error()};
  if (auto checked = validate_drawer_pin(pin); !checked) return Err{checked.error()};
  const DrawerKick kick = drawer_kick_bytes(pin);
  if (auto sent = channels.tcp_send(address.value(), port, kDrawerConnectTimeoutS, kick); !sent) {
    return Err{sent.error()};
  }
  return fill("Drawer opened via network {}:{}", {address.value(), decimal(port)});
}

}  // namespace zorvu
