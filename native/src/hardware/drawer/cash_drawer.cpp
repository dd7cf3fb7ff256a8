#include "hardware/drawer/cash_drawer.h"

#include "base/format.h"
#include "hardware/checks/field_checks.h"
#include "hardware/checks/unicode.h"
#include "hardware/drawer/drawer_kick.h"

namespace zorvu {

Result<std::string> open_cash_drawer(std::string_view printer_name, const DeviceChannels& channels) {
  const std::string_view name = trim_white_space(printer_name);
  if (name.empty()) return Err{"Printer name is required"};
  // The spooler path has no pin choice: a drawer on pin 5 of a spooler printer cannot be opened here.
  constexpr DrawerKick kick = drawer_kick_bytes(2);
  ZORVU_CHECK(channels.spooler_write_raw(name, kick, "Open Drawer"));
  return std::string("Drawer opened successfully!");
}

Result<std::string> open_cash_drawer_serial(std::string_view port_name, std::uint32_t baud_rate, std::uint8_t pin,
                                            const DeviceChannels& channels) {
  ZORVU_TRY(const auto name, validate_serial_port_name(port_name));
  ZORVU_TRY(const auto baud, check_baud_rate(baud_rate));
  ZORVU_CHECK(validate_drawer_pin(pin));
  const DrawerKick kick = drawer_kick_bytes(pin);
  ZORVU_CHECK(channels.serial_write(name, baud, kDrawerSerialTimeoutMs, kick));
  return fill("Drawer opened via serial {}", {name});
}

Result<std::string> open_cash_drawer_network(std::string_view host, std::uint16_t port, std::uint8_t pin,
                                             const DeviceChannels& channels) {
  ZORVU_TRY(const auto address, validate_host(host));
  ZORVU_CHECK(check_tcp_port(port));
  ZORVU_CHECK(validate_drawer_pin(pin));
  const DrawerKick kick = drawer_kick_bytes(pin);
  ZORVU_CHECK(channels.tcp_send(address, port, kDrawerConnectTimeoutS, kick));
  return fill("Drawer opened via network {}:{}", {address, decimal(port)});
}

}  // namespace zorvu
