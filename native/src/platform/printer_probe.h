#pragma once
// Whether the system spooler can open a printer by this exact name (nothing is printed).
#include <string_view>

namespace zorvu::platform {

bool spooler_printer_opens(std::string_view printer_name);

}  // namespace zorvu::platform
