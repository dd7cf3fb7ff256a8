#include "bridge/hardware_bodies.h"

#include "bridge/printing_bodies.h"
#include "hardware/discovery/listing.h"
#include "hardware/health/health_check.h"
#include "hardware/network_scan/scan_subnet.h"

namespace zorvu {
namespace {

Err not_built(const char* command) { return Err{std::string(command) + " is not available in this build"}; }

}  // namespace

HardwareBodies unbuilt_hardware_bodies() {
  HardwareBodies bodies;
  bodies.list_printers = []() -> Result<std::vector<PrinterInfo>> { return not_built("list_printers"); };
  bodies.print_receipt = [](const PrinterConfig&, const ReceiptData&) -> Result<std::string> {
    return not_built("print_receipt");
  };
  bodies.check_hardware = [](const HealthCheckConfig&) {
    const DeviceHealth unavailable{"", "not_configured", "check_hardware is not available in this build", "unknown"};
    HardwareHealthReport report{unavailable, unavailable, unavailable};
    report.printer.name = "Receipt printer";
    report.drawer.name = "Cash drawer";
    report.kds.name = "Kitchen display";
    return report;
  };
  bodies.open_cash_drawer = [](const std::string&) -> Result<std::string> { return not_built("open_cash_drawer"); };
  bodies.list_serial_ports = []() -> Result<std::vector<SerialPortEntry>> { return not_built("list_serial_ports"); };
  bodies.send_kds_ticket_serial = [](const std::string&, std::uint32_t, const KdsTicket&) -> Result<std::string> {
    return not_built("send_kds_ticket_serial");
  };
  bodies.open_cash_drawer_serial = [](const std::string&, std::uint32_t, std::uint8_t) -> Result<std::string> {
    return not_built("open_cash_drawer_serial");
  };
  bodies.send_kds_ticket_network = [](const std::string&, std::uint16_t, const KdsTicket&) -> Result<std::string> {
    return not_built("send_kds_ticket_network");
  };
  bodies.open_cash_drawer_network = [](const std::string&, std::uint16_t, std::uint8_t) -> Result<std::string> {
    return not_built("open_cash_drawer_network");
  };
  bodies.discover_network_hardware = [](const std::string&, std::uint64_t) -> Result<std::vector<DiscoveredDevice>> {
    return not_built("discover_network_hardware");
  };
  return bodies;
}

const HardwareBodies& program_hardware_bodies() {
  static const HardwareBodies bodies = [] {
    HardwareBodies b = unbuilt_hardware_bodies();
    b.check_hardware = [](const HealthCheckConfig& config) { return check_hardware(config); };
    b.list_printers = &list_printers;
    b.list_serial_ports = &list_serial_ports;
    b.discover_network_hardware = &discover_network_hardware;
    bind_printing_bodies(b, system_channels(), &system_clock_seconds);
    return b;
  }();
  return bodies;
}

}  // namespace zorvu
