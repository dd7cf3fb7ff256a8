#include "hardware/records/record_writers.h"

#include "base/json_writer.h"

namespace zorvu {

void write_printer_info(std::string& out, const PrinterInfo& info) {
  JsonObjectWriter(out)
      .field("name", info.name)
      .field("is_default", info.is_default)
      .field("connection_type", info.connection_type)
      .close();
}

void write_serial_port_entry(std::string& out, const SerialPortEntry& entry) {
  JsonObjectWriter(out)
      .field("port_name", entry.port_name)
      .field("manufacturer", entry.manufacturer)
      .field("product", entry.product)
      .field("vid", entry.vid)
      .field("pid", entry.pid)
      .field("thermal_brand", entry.thermal_brand)
      .close();
}

void write_device_health(std::string& out, const DeviceHealth& health) {
  JsonObjectWriter(out)
      .field("name", health.name)
      .field("status", health.status)
      .field("message", health.message)
      .field("device_type", health.device_type)
      .close();
}

void write_hardware_health_report(std::string& out, const HardwareHealthReport& report) {
  JsonObjectWriter writer(out);
  write_device_health(writer.raw_field("printer"), report.printer);
  write_device_health(writer.raw_field("drawer"), report.drawer);
  write_device_health(writer.raw_field("kds"), report.kds);
  writer.close();
}

void write_discovered_device(std::string& out, const DiscoveredDevice& device) {
  JsonObjectWriter(out)
      .field("host", device.host)
      .field("port", static_cast<std::uint64_t>(device.port))
      .field("device_type", device.device_type)
      .field("label", device.label)
      .close();
}

std::string reply_printer_list(const std::vector<PrinterInfo>& printers) {
  std::string out;
  write_json_array(out, printers, write_printer_info);
  return out;
}

std::string reply_serial_port_list(const std::vector<SerialPortEntry>& ports) {
  std::string out;
  write_json_array(out, ports, write_serial_port_entry);
  return out;
}

std::string reply_discovered_devices(const std::vector<DiscoveredDevice>& devices) {
  std::string out;
  write_json_array(out, devices, write_discovered_device);
  return out;
}

Reply respond_list_printers(const Result<std::vector<PrinterInfo>>& outcome) {
  return outcome ? Reply::success_json(reply_printer_list(outcome.value())) : Reply::failure(outcome.error());
}

Reply respond_list_serial_ports(const Result<std::vector<SerialPortEntry>>& outcome) {
  return outcome ? Reply::success_json(reply_serial_port_list(outcome.value())) : Reply::failure(outcome.error());
}

Reply respond_discover_network_hardware(const Result<std::vector<DiscoveredDevice>>& outcome) {
  return outcome ? Reply::success_json(reply_discovered_devices(outcome.value()))
                 : Reply::failure(outcome.error());
}

Reply respond_check_hardware(const HardwareHealthReport& report) {
  std::string out;
  write_hardware_health_report(out, report);
  return Reply::success_json(std::move(out));
}

}  // namespace zorvu
