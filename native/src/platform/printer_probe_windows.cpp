// A spooler printer opens when OpenPrinterW knows it by this name.
#include <windows.h>
#include <winspool.h>

#include <string>

#include "platform/printer_probe.h"
#include "platform/windows/wide_text.h"

namespace zorvu::platform {

bool spooler_printer_opens(std::string_view printer_name) {
  // An empty name would open the print server itself.
  if (printer_name.empty() || printer_name.find('\0') != std::string_view::npos) return false;
  std::wstring name = widen(printer_name);
  HANDLE printer = nullptr;
  if (!OpenPrinterW(name.data(), &printer, nullptr)) return false;
  ClosePrinter(printer);
  return true;
}

}  // namespace zorvu::platform
