#include "hardware/discovery/connection_type.h"

namespace zorvu {

std::string connection_type_of_port(std::string_view port_name) {
  std::string upper(port_name);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  const std::string_view name = upper;
  // Prefixes first: "COM1:" is serial although it holds a colon.
  if (name.size() >= 3 && name.starts_with("USB")) return "USB";
  if (name.starts_with("COM")) return "Serial";
  if (name.starts_with("LPT")) return "Parallel";
  for (std::string_view marker : {"IP_", "NET", "WSD", ":"}) {
    if (name.find(marker) != std::string_view::npos) return "Network";
  }
  return "Unknown";
}

}  // namespace zorvu
