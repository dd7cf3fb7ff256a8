#pragma once
// Device channels that reach nothing: each call is recorded with its bytes and answered with a
// chosen outcome. For unit tests and the fuzzer.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hardware/channels/channels.h"

namespace zorvu::fakes {

struct ChannelCall {
  std::string channel;  // "spooler", "tcp", "serial", "open_serial"
  std::string target;   // printer, host or port name
  std::uint64_t number = 0;   // TCP port or baud rate
  std::uint64_t timeout = 0;  // seconds for TCP, milliseconds for serial
  std::string job;            // spooler job name
  std::string bytes;
};

class RecordingChannels {
 public:
  RecordingChannels() {
    table_.spooler_write_raw = [this](std::string_view printer, ByteView bytes, std::string_view job) {
      return record({"spooler", std::string(printer), 0, 0, std::string(job), text(bytes)});
    };
    table_.tcp_send = [this](std::string_view host, std::uint16_t port, std::uint64_t seconds, ByteView bytes) {
      return record({"tcp", std::string(host), port, seconds, "", text(bytes)});
    };
    table_.serial_write = [this](std::string_view port, std::uint32_t baud, std::uint64_t ms, ByteView bytes) {
      return record({"serial", std::string(port), baud, ms, "", text(bytes)});
    };
    table_.open_serial_port = [this](std::string_view port, std::uint32_t baud,
                                     std::uint64_t ms) -> Result<SerialPortHandle> {
      ZORVU_CHECK(record({"open_serial", std::string(port), baud, ms, "", ""}));
      return SerialPortHandle(std::make_unique<SerialPort>());
    };
  }
  RecordingChannels(const RecordingChannels&) = delete;
  RecordingChannels& operator=(const RecordingChannels&) = delete;

  const DeviceChannels& channels() const { return table_; }
  const std::vector<ChannelCall>& calls() const { return calls_; }
  void clear() { calls_.clear(); }
  // Every following call fails with this text.
  void fail_with(std::string text) { failure_ = std::move(text); }

 private:
  static std::string text(ByteView bytes) { return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()); }
  Check record(ChannelCall call) {
    calls_.push_back(std::move(call));
    if (failure_) return Err{*failure_};
    return pass();
  }

  DeviceChannels table_;
  std::vector<ChannelCall> calls_;
  std::optional<std::string> failure_;
};

}  // namespace zorvu::fakes
