#include "hardware/kds/kds_commands.h"

#include "hardware/checks/field_checks.h"
#include "hardware/checks/format.h"
#include "hardware/kds/formatter.h"

namespace zorvu {

Result<std::string> send_kds_ticket_serial(std::string_view port_name, std::uint32_t baud_rate, const KdsTicket& ticket,
                                           const DeviceChannels& channels) {
  if (auto checked = validate_kds_ticket(ticket); !checked) return Err{checked.error()};
  auto name = validate_serial_port_name(port_name);
  if (!name) return Err{name.error()};
  auto baud = check_baud_rate(baud_rate);
  if (!baud) return Err{baud.error()};
  const ByteBuffer text = format_kds_ticket(ticket);
  if (auto sent = channels.serial_write(name.value(), baud.value(), kKdsSerialTimeoutMs, text.view()); !sent) {
    return Err{sent.error()};
  }
  return fill("KDS ticket sent to serial {}", {name.value()});
}

Result<std::string> send_kds_ticket_network(std::string_view host, std::uint16_t port, const KdsTicket& ticket,
                                            const DeviceChannels& channels) {
  if (auto checked = validate_kds_ticket(ticket); !checked) return Err{checked.error()};
  auto address = validate_host(host);
  if (!address) return Err{address.error()};
  if (auto checked = check_tcp_port(port); !checked) return Err{checked.error()};
  ByteBuffer text = format_kds_ticket(ticket);
  text.byte('\x0C');
  if (auto sent = channels.tcp_send(address.value(), port, kKdsConnectTimeoutS, text.view()); !sent) {
    return Err{sent.error()};
  }
  return fill("KDS ticket sent to {}:{}", {address.value(), decimal(port)});
}

}  // namespace zorvu
