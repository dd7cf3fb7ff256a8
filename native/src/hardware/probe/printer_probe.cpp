#include "base/format.h"
#include "hardware/probe/device_probes.h"
#include "platform/printer_probe.h"

namespace zorvu {

Check probe_windows_printer(const std::string& printer_name) {
  if (platform::spooler_printer_opens(printer_name)) return pass();
  return Err{fill("Cannot open Windows printer '{}'", {printer_name})};
}

}  // namespace zorvu
