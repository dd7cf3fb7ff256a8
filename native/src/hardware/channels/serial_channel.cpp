#include "base/format.h"
#include "hardware/channels/channels.h"
#include "platform/serial.h"

namespace zorvu {
namespace {

class OpenSerialPort final : public SerialPort {
 public:
  explicit OpenSerialPort(platform::SerialDevice device) : device_(std::move(device)) {}

 private:
  platform::SerialDevice device_;
};

}  // namespace

Check serial_write(std::string_view port_name, std::uint32_t baud_rate, std::uint64_t timeout_ms, ByteView bytes) {
  auto device = platform::serial_open(port_name, baud_rate, platform::from_milliseconds(timeout_ms));
  if (!device) return Err{fill("Cannot open serial port '{}': {}", {port_name, device.error()})};
  const Check written = platform::serial_write_all(device.value(), bytes);
  if (!written) return Err{fill("Serial write to '{}' failed: {}", {port_name, written.error()})};
  return pass();
}

Result<SerialPortHandle> open_serial_port(std::string_view port_name, std::uint32_t baud_rate,
                                          std::uint64_t timeout_ms) {
  auto device = platform::serial_open(port_name, baud_rate, platform::from_milliseconds(timeout_ms));
  if (!device) return Err{fill("Cannot open {}: {}", {port_name, device.error()})};
  return SerialPortHandle(std::make_unique<OpenSerialPort>(std::move(device).value()));
}

}  // namespace zorvu
