#pragma once
// The hardware command bodies the dispatcher calls, as a table so that tests and the fuzzer
// can put fakes in place of bodies that reach devices.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/result.h"
#include "hardware/records/records.h"

namespace zorvu {

struct HardwareBodies {
  std::function<Result<std::vector<PrinterInfo>>()> list_printers;
  std::function<Result<std::string>(const PrinterConfig&, const ReceiptData&)> print_receipt;
  std::function<HardwareHealthReport(const HealthCheckConfig&)> check_hardware;
  std::function<Result<std::string>(const std::string& printer_name)> open_cash_drawer;
  std::function<Result<std::vector<SerialPortEntry>>()> list_serial_ports;
  std::function<Result<std::string>(const std::string& port_name, std::uint32_t baud_rate, const KdsTicket&)>
      send_kds_ticket_serial;
  std::function<Result<std::string>(const std::string& port_name, std::uint32_t baud_rate, std::uint8_t pin)>
      open_cash_drawer_serial;
  std::function<Result<std::string>(const std::string& host, std::uint16_t port, const KdsTicket&)>
      send_kds_ticket_network;
  std::function<Result<std::string>(const std::string& host, std::uint16_t port, std::uint8_t pin)>
      open_cash_drawer_network;
  std::function<Result<std::vector<DiscoveredDevice>>(const std::string& subnet_prefix, std::uint64_t timeout_ms)>
      discover_network_hardware;
};

// Every body answers that it is not part of this build.
HardwareBodies unbuilt_hardware_bodies();

// The bodies the program and the driver run.
const HardwareBodies& program_hardware_bodies();

}  // namespace zorvu
