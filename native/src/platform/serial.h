#pragma once
// Serial ports as the hardware bodies need them: open by name with a baud rate as raw 8N1
// without flow control, write with a time-out, close when released.
//
// Failures come back as a description of their own ("not a terminal device", the system's
// text, ...); the callers put it into their sentences.
#include <cstdint>
#include <span>
#include <string_view>

#include "base/result.h"
#include "platform/timeouts.h"

namespace zorvu::platform {

// The system's handle of an open port, wide enough for a descriptor or a Win32 HANDLE.
using NativePort = std::intptr_t;
inline constexpr NativePort kNoPort = -1;

// An open serial port. Move-only; destroying it closes the port.
class SerialDevice {
 public:
  SerialDevice() = default;
  SerialDevice(NativePort handle, Milliseconds timeout) : handle_(handle), timeout_(timeout) {}
  SerialDevice(SerialDevice&& other) noexcept;
  SerialDevice& operator=(SerialDevice&& other) noexcept;
  SerialDevice(const SerialDevice&) = delete;
  SerialDevice& operator=(const SerialDevice&) = delete;
  ~SerialDevice();

  bool is_open() const { return handle_ != kNoPort; }
  // The time-out of each transfer, as given when the port was opened.
  Milliseconds timeout() const { return timeout_; }
  NativePort handle() const { return handle_; }

 private:
  NativePort handle_ = kNoPort;
  Milliseconds timeout_{0};
};

// Opens the named port: 8 data bits, no parity, 1 stop bit, no flow control, raw bytes, the
// baud rate given. Only a terminal device is opened; nothing is ever created.
Result<SerialDevice> serial_open(std::string_view port_name, std::uint32_t baud_rate, Milliseconds timeout);

// Hands over every byte. Each wait for the port to take more is bounded by the port's
// time-out. Descriptions: the system's text, "failed to write whole buffer" for a write that
// takes nothing, or "write timed out after {}" with the time-out.
Check serial_write_all(SerialDevice& device, std::span<const std::uint8_t> bytes);

}  // namespace zorvu::platform
