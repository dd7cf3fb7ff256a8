#pragma once
// Delivery of a finished byte stream to a device: a raw spooler job, a TCP connection or a
// serial port. Each call opens, hands over every byte, closes, and reports success or one
// sentence naming the device. Callers have already checked and trimmed their arguments.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "base/result.h"

namespace zorvu {

using ByteView = std::span<const std::uint8_t>;

// An open serial port; closing is releasing it.
class SerialPort {
 public:
  virtual ~SerialPort() = default;
};
using SerialPortHandle = std::unique_ptr<SerialPort>;

Check spooler_write_raw(std::string_view printer_name, ByteView bytes, std::string_view job_name);
Check tcp_send(std::string_view host, std::uint16_t port, std::uint64_t connect_timeout_s, ByteView bytes);
Check serial_write(std::string_view port_name, std::uint32_t baud_rate, std::uint64_t timeout_ms, ByteView bytes);
Result<SerialPortHandle> open_serial_port(std::string_view port_name, std::uint32_t baud_rate, std::uint64_t timeout_ms);

// The channels as a table, so that command bodies can be run against fakes (tests, fuzzing).
struct DeviceChannels {
  std::function<Check(std::string_view, ByteView, std::string_view)> spooler_write_raw;
  std::function<Check(std::string_view, std::uint16_t, std::uint64_t, ByteView)> tcp_send;
  std::function<Check(std::string_view, std::uint32_t, std::uint64_t, ByteView)> serial_write;
  std::function<Result<SerialPortHandle>(std::string_view, std::uint32_t, std::uint64_t)> open_serial_port;
};

// The real channels above.
const DeviceChannels& system_channels();

}  // namespace zorvu
