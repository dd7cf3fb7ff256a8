#pragma once
// The printers the system spooler knows, read afresh on every call.
#include <string>
#include <vector>

#include "base/result.h"

namespace zorvu::platform {

struct SpoolerPrinter {
  std::string name;       // UTF-8
  std::string port_name;  // spelt as the Windows spooler names its ports (USB001, COM3:, LPT1:, IP_...)
};

struct SpoolerPrinterList {
  std::vector<SpoolerPrinter> printers;  // in the spooler's order
  std::string default_name;              // empty when there is no default printer
};

// No printer at all, and no spooler on the machine, is an empty list; only a spooler that is
// there and fails is an error, answered with "EnumPrintersW failed".
Result<SpoolerPrinterList> list_spooler_printers();

}  // namespace zorvu::platform
