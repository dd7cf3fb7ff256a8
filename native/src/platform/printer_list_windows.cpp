// The spooler's local and connected printers (level 2: name and port) and its default printer.
#include <windows.h>
#include <winspool.h>

#include <cstring>
#include <vector>

#include "platform/printer_list.h"
#include "platform/windows/wide_text.h"

namespace zorvu::platform {
namespace {

constexpr DWORD kFlags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;

// The name up to its first NUL; a buffer without one (or a failed call, which leaves it zeroed)
// is no default.
std::string default_printer() {
  wchar_t buffer[256] = {};
  DWORD size = 256;
  GetDefaultPrinterW(buffer, &size);
  const std::size_t length = wcsnlen(buffer, 256);
  if (length == 256) return {};
  return narrow(std::wstring_view(buffer, length));
}

}  // namespace

Result<SpoolerPrinterList> list_spooler_printers() {
  DWORD needed = 0;
  DWORD returned = 0;
  EnumPrintersW(kFlags, nullptr, 2, nullptr, 0, &needed, &returned);
  if (needed == 0) return SpoolerPrinterList{};
  // PRINTER_INFO_2W holds pointers: the buffer is aligned for them.
  std::vector<std::uint64_t> buffer((needed + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t));
  if (!EnumPrintersW(kFlags, nullptr, 2, reinterpret_cast<LPBYTE>(buffer.data()), needed, &needed, &returned)) {
    return Err{"EnumPrintersW failed"};
  }
  SpoolerPrinterList list;
  const auto* entries = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
  for (DWORD i = 0; i < returned; ++i) {
    if (entries[i].pPrinterName == nullptr) continue;
    const wchar_t* port = entries[i].pPortName == nullptr ? L"" : entries[i].pPortName;
    list.printers.push_back({narrow(entries[i].pPrinterName), narrow(port)});
  }
  list.default_name = default_printer();
  return list;
}

}  // namespace zorvu::platform
