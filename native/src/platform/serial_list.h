#pragma once
// The serial ports of this machine with the USB identity of those behind a USB adapter.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"

namespace zorvu::platform {

struct UsbIdentity {
  std::uint16_t vid = 0;
  std::uint16_t pid = 0;
  std::optional<std::string> manufacturer;
  std::optional<std::string> product;
};

struct SystemSerialPort {
  std::string port_name;           // the name a port is opened by
  std::optional<UsbIdentity> usb;  // absent for a port that is not a USB port
};

// An error is the description of why the ports could not be enumerated.
Result<std::vector<SystemSerialPort>> list_system_serial_ports();

}  // namespace zorvu::platform
