#include "bridge/printing_bodies.h"

#include "hardware/drawer/cash_drawer.h"
#include "hardware/kds/kds_commands.h"

namespace zorvu {

void bind_printing_bodies(HardwareBodies& b, const DeviceChannels& channels, ReceiptClock clock) {
  const DeviceChannels* ch = &channels;
  b.print_receipt = [ch, clock = std::move(clock)](const PrinterConfig& config, const ReceiptData& receipt) {
    return print_receipt(config, receipt, *ch, clock);
  };
  b.open_cash_drawer = [ch](const std::string& printer_name) { return open_cash_drawer(printer_name, *ch); };
  b.open_cash_drawer_serial = [ch](const std::string& port_name, std::uint32_t baud_rate, std::uint8_t pin) {
    return open_cash_drawer_serial(port_name, baud_rate, pin, *ch);
  };
  b.open_cash_drawer_network = [ch](const std::string& host, std::uint16_t port, std::uint8_t pin) {
    return open_cash_drawer_network(host, port, pin, *ch);
  };
  b.send_kds_ticket_serial = [ch](const std::string& port_name, std::uint32_t baud_rate, const KdsTicket& ticket) {
    return send_kds_ticket_serial(port_name, baud_rate, ticket, *ch);
  };
  b.send_kds_ticket_network = [ch](const std::string& host, std::uint16_t port, const KdsTicket& ticket) {
    return send_kds_ticket_network(host, port, ticket, *ch);
  };
}

}  // namespace zorvu
