// A CUPS destination stands for a spooler printer: one that the scheduler knows by this name
// opens.
#include <cups/cups.h>

#include <string>

#include "platform/printer_probe.h"

namespace zorvu::platform {

bool spooler_printer_opens(std::string_view printer_name) {
  const std::string name(printer_name);
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), nullptr);
  if (dest == nullptr) return false;
  cupsFreeDests(1, dest);
  return true;
}

}  // namespace zorvu::platform
