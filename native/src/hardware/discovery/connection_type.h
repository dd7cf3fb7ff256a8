#pragma once
// How a spooler printer is attached, read from the name of its port.
#include <string>
#include <string_view>

namespace zorvu {

// One of "USB", "Serial", "Parallel", "Network", "Unknown".
std::string connection_type_of_port(std::string_view port_name);

}  // namespace zorvu
