#include "hardware/receipt/print_receipt.h"

#include <chrono>

#include "base/format.h"
#include "hardware/checks/field_checks.h"
#include "hardware/checks/unicode.h"
#include "hardware/receipt/receipt_checks.h"
#include "hardware/receipt/receipt_layout.h"

namespace zorvu {
namespace {

constexpr std::uint32_t kDefaultBaudRate = 9600;
constexpr std::uint32_t kDefaultTcpPort = 9100;

Result<std::string> deliver_serial(const PrinterConfig& config, ByteView bytes, const DeviceChannels& channels) {
  ZORVU_TRY(const auto name, validate_serial_port_name(config.target));
  ZORVU_TRY(const auto baud, check_baud_rate(config.port.value_or(kDefaultBaudRate)));
  ZORVU_CHECK(channels.serial_write(name, baud, kReceiptSerialTimeoutMs, bytes));
  return fill("Receipt sent to serial {}", {name});
}

Result<std::string> deliver_network(const PrinterConfig& config, ByteView bytes, const DeviceChannels& channels) {
  ZORVU_TRY(const auto host, validate_host(config.target));
  const std::uint32_t wide_port = config.port.value_or(kDefaultTcpPort);
  if (wide_port > 65535) return Err{fill("Port {} is out of range (1-65535)", {decimal(wide_port)})};
  const auto port = static_cast<std::uint16_t>(wide_port);
  ZORVU_CHECK(check_tcp_port(port));
  ZORVU_CHECK(channels.tcp_send(host, port, kReceiptConnectTimeoutS, bytes));
  return fill("Receipt sent to network {}:{}", {host, decimal(port)});
}

Result<std::string> deliver_windows(const PrinterConfig& config, ByteView bytes, const DeviceChannels& channels) {
  const std::string_view name = trim_white_space(config.target);
  if (name.empty()) return Err{"Windows printer name is required"};
  ZORVU_CHECK(channels.spooler_write_raw(name, bytes, "Receipt"));
  return fill("Receipt sent to Windows printer '{}'", {name});
}

}  // namespace

std::int64_t system_clock_seconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

Result<std::string> print_receipt(const PrinterConfig& config, const ReceiptData& receipt,
                                  const DeviceChannels& channels, const ReceiptClock& clock) {
  ZORVU_CHECK(validate_receipt(receipt));
  // The stream is complete before the transport is even looked at.
  const ByteBuffer stream = render_receipt(receipt, clock());
  if (config.transport == "serial") return deliver_serial(config, stream.view(), channels);
  if (config.transport == "network") return deliver_network(config, stream.view(), channels);
  if (config.transport == "windows") return deliver_windows(config, stream.view(), channels);
  return Err{fill("Unknown transport: '{}'", {config.transport})};
}

}  // namespace zorvu
