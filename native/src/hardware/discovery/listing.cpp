#include "hardware/discovery/listing.h"

#include "hardware/discovery/connection_type.h"
#include "hardware/discovery/thermal_brand.h"

namespace zorvu {

std::vector<PrinterInfo> printer_infos_from(const platform::SpoolerPrinterList& listing) {
  std::vector<PrinterInfo> infos;
  infos.reserve(listing.printers.size());
  for (const platform::SpoolerPrinter& printer : listing.printers) {
    // An empty default name marks nobody, even a printer whose name is empty.
    const bool is_default = !listing.default_name.empty() && printer.name == listing.default_name;
    infos.push_back({printer.name, is_default, connection_type_of_port(printer.port_name)});
  }
  return infos;
}

std::vector<SerialPortEntry> serial_port_entries_from(const std::vector<platform::SystemSerialPort>& ports) {
  std::vector<SerialPortEntry> entries;
  entries.reserve(ports.size());
  for (const platform::SystemSerialPort& port : ports) {
    SerialPortEntry entry{port.port_name, std::nullopt, std::nullopt, std::nullopt, std::nullopt, "unknown"};
    if (port.usb) {
      entry.manufacturer = port.usb->manufacturer;
      entry.product = port.usb->product;
      entry.vid = port.usb->vid;
      entry.pid = port.usb->pid;
      entry.thermal_brand = guess_thermal_brand(port.usb->vid, port.usb->manufacturer);
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

Result<std::vector<PrinterInfo>> list_printers() {
  ZORVU_TRY(const platform::SpoolerPrinterList listing, platform::list_spooler_printers());
  return printer_infos_from(listing);
}

Result<std::vector<SerialPortEntry>> list_serial_ports() {
  auto ports = platform::list_system_serial_ports();
  if (!ports) return Err{"Failed to enumerate serial ports: " + ports.error()};
  return serial_port_entries_from(ports.value());
}

}  // namespace zorvu
