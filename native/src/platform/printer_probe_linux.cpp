// A CUPS destination stands for a spooler printer: one that the scheduler knows by this name
// opens.
#include <string>

#include "platform/linux/cups_client.h"
#include "platform/printer_probe.h"

namespace zorvu::platform {

bool spooler_printer_opens(std::string_view printer_name) {
  const cups::Client* cups = cups::client();
  if (cups == nullptr) return false;
  const std::string name(printer_name);
  cups_dest_t* dest = cups->get_named_dest(CUPS_HTTP_DEFAULT, name.c_str(), nullptr);
  if (dest == nullptr) return false;
  cups->free_dests(1, dest);
  return true;
}

}  // namespace zorvu::platform
