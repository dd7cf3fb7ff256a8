#pragma once
// Writers of the result records and the replies built from them.
#include <string>
#include <vector>

#include "base/reply.h"
#include "base/result.h"
#include "hardware/records/records.h"

namespace zorvu {

void write_printer_info(std::string& out, const PrinterInfo& info);
void write_serial_port_entry(std::string& out, const SerialPortEntry& entry);
void write_device_health(std::string& out, const DeviceHealth& health);
void write_hardware_health_report(std::string& out, const HardwareHealthReport& report);
void write_discovered_device(std::string& out, const DiscoveredDevice& device);

std::string reply_printer_list(const std::vector<PrinterInfo>& printers);
std::string reply_serial_port_list(const std::vector<SerialPortEntry>& ports);
std::string reply_discovered_devices(const std::vector<DiscoveredDevice>& devices);

Reply respond_list_printers(const Result<std::vector<PrinterInfo>>& outcome);
Reply respond_list_serial_ports(const Result<std::vector<SerialPortEntry>>& outcome);
Reply respond_discover_network_hardware(const Result<std::vector<DiscoveredDevice>>& outcome);
Reply respond_check_hardware(const HardwareHealthReport& report);

}  // namespace zorvu
