#include "hardware/kds/kds_commands.h"

#include "base/format.h"
#include "hardware/checks/field_checks.h"
#include "hardware/kds/formatter.h"

namespace zorvu {

Result<std::string> send_kds_ticket_serial(std::string_view port_name, std::uint32_t baud_rate, const KdsTicket& ticket,
                                           const DeviceChannels& channels) {
  ZORVU_CHECK(validate_kds_ticket(ticket));
  ZORVU_TRY(const auto name, validate_serial_port_name(port_name));
  ZORVU_TRY(const auto baud, check_baud_rate(baud_rate));
  const ByteBuffer text = format_kds_ticket(ticket);
  ZORVU_CHECK(channels.serial_write(name, baud, kKdsSerialTimeoutMs, text.view()));
  return fill("KDS ticket sent to serial {}", {name});
}

Result<std::string> send_kds_ticket_network(std::string_view host, std::uint16_t port, const KdsTicket& ticket,
                                            const DeviceChannels& channels) {
  ZORVU_CHECK(validate_kds_ticket(ticket));
  ZORVU_TRY(const auto address, validate_host(host));
  ZORVU_CHECK(check_tcp_port(port));
  ByteBuffer text = format_kds_ticket(ticket);
  text.byte('\x0C');
  ZORVU_CHECK(channels.tcp_send(address, port, kKdsConnectTimeoutS, text.view()));
  return fill("KDS ticket sent to {}:{}", {address, decimal(port)});
}

}  // namespace zorvu
