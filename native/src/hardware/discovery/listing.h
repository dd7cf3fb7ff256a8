#pragma once
// The commands that list the printers and serial ports this machine knows.
#include <vector>

#include "base/result.h"
#include "hardware/records/records.h"
#include "platform/printer_list.h"
#include "platform/serial_list.h"

namespace zorvu {

// The records built from what the platform reported, kept in its order.
std::vector<PrinterInfo> printer_infos_from(const platform::SpoolerPrinterList& listing);
std::vector<SerialPortEntry> serial_port_entries_from(const std::vector<platform::SystemSerialPort>& ports);

Result<std::vector<PrinterInfo>> list_printers();
Result<std::vector<SerialPortEntry>> list_serial_ports();

}  // namespace zorvu
