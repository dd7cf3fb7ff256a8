#include "hardware/receipt/print_receipt.h"

#include <chrono>

#include "hardware/checks/field_checks.h"
#include "hardware/checks/format.h"
#include "hardware/checks/unicode.h"
#include "hardware/receipt/receipt_checks.h"
#include "hardware/receipt/receipt_layout.h"

namespace zorvu {
namespace {

constexpr std::uint32_t kDefaultBaudRate = 9600;
constexpr std::uint32_t kDefaultTcpPort = 9100;

Result<std::string> deliver_serial(const PrinterConfig& config, ByteView bytes, const DeviceChannels& channels) {
  auto name = validate_serial_port_name(config.target);
  if (!name) return Err{name.error()};
  auto baud = check_baud_rate(config.port.value_or(kDefaultBaudRate));
  if (!baud) return Err{baud.error()};
  if (auto sent = channels.serial_write(name.value(), baud.value(), kReceiptSerialTimeoutMs, bytes); !sent) {
    return Err{sent.error()};
  }
  return fill("Receipt sent to serial {}", {name.value()});
}

Result<std::string> deliver_network(const PrinterConfig& config, ByteView bytes, const DeviceChannels& channels) {
  auto host = validate_host(config.target);
  if (!host) return Err{host.error()};
  const std::uint32_t wide_port = config.port.value_or(kDefaultTcpPort);
  if (wide_port > 65535) return Err{fill("Port {} is out of range (1-65535)", {decimal(wide_port)})};
  const auto port = static_cast<std::uint16_t>(wide_port);
  if (auto checked = check_tcp_port(port); !checked) return Err{checked.error()};
  if (auto sent = channels.tcp_send(host.value(), port, kReceiptConnectTimeoutS, bytes); !sent) {
    return Err{sent.error()};
  }
  return fill("Receipt sent to network {}:{}", {host.value(), decimal(port)});
}

Result<std::string> deliver_windows(const PrinterConfig& config, ByteView bytes, const DeviceChannels& channels) {
  const std::string_view name = trim_white_space(config.target);
  if (name.empty()) return Err{"Windows printer name is required"};
  if (auto sent = channels.spooler_write_raw(name, bytes, "Receipt"); !sent) return Err{sent.error()};
  return fill("Receipt sent to Windows printer '{}'", {name});
}

}  // namespace

std::int64_t system_clock_seconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

Result<std::string> print_receipt(const PrinterConfig& config, const ReceiptData& receipt,
                                  const DeviceChannels& channels, const ReceiptClock& clock) {
  if (auto checked = validate_receipt(receipt); !checked) return Err{checked.error()};
  // The stream is complete before the transport is even looked at.
  const ByteBuffer stream = render_receipt(receipt, clock());
  if (config.transport == "serial") return deliver_serial(config, stream.view(), channels);
  if (config.transport == "network") return deliver_network(config, stream.view(), channels);
  if (config.transport == "windows") return deliver_windows(config, stream.view(), channels);
  return Err{fill("Unknown transport: '{}'", {config.transport})};
}

}  // namespace zorvu
