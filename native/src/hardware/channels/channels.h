#pragma once
// Delivery of a finished byte stream to a device: a raw spooler job, a TCP connection or a
// serial port. Each call opens, hands over every byte, closes, and reports success or one
// sentence naming the device. Callers have already checked and trimmed their arguments.
#include <chrono>
#include <cstddef>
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
// Sends over TCP and reports success only once the device acknowledged every byte and closed
// its side without a reset. The whole call is bounded by `tcp_send_bound`.
Check tcp_send(std::string_view host, std::uint16_t port, std::uint64_t connect_timeout_s, ByteView bytes);

// The slowest pace at which a device still gets a whole stream, and the longest any send takes.
inline constexpr std::size_t kSlowDeviceBytesPerSecond = 4096;
inline constexpr std::chrono::milliseconds kLongestTcpSend{120'000};
// A send's overall bound: the connect time-out plus the stream at the slow pace, capped.
std::chrono::milliseconds tcp_send_bound(std::uint64_t connect_timeout_s, std::size_t bytes);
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
