#include "hardware/checks/field_checks.h"

#include <array>
#include <cmath>

#include "base/format.h"
#include "base/json_value.h"
#include "hardware/checks/unicode.h"

namespace zorvu {
namespace {

constexpr std::array<std::uint32_t, 9> kAllowedBaudRates = {1200,  2400,  4800,   9600,  19200,
                                                            38400, 57600, 115200, 230400};

// Every C0 control byte but tab, line feed and carriage return can act as a printer command
// (DLE DC4 pulses the drawer), so none of them may reach a device inside printed text.
bool is_refused_control_byte(unsigned char byte) {
  return byte < 0x20 && byte != 0x09 && byte != 0x0A && byte != 0x0D;
}

std::string_view measured_text(std::string_view text) {
  while (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  while (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  return text;
}

}  // namespace

Check validate_text_field(std::string_view label, std::string_view text, std::size_t max_bytes) {
  const std::string_view measured = measured_text(text);
  if (measured.size() > max_bytes) {
    return Err{fill("{} is too long ({} > {} bytes)", {label, decimal(measured.size()), decimal(max_bytes)})};
  }
  for (const char c : measured) {
    const auto byte = static_cast<unsigned char>(c);
    if (is_refused_control_byte(byte)) {
      return Err{fill("{} contains forbidden control byte 0x{}", {label, hex_byte(byte)})};
    }
  }
  if (measured.find(kLoneSurrogateMark) != std::string_view::npos) {
    return Err{fill("{} contains half of a character (a lone UTF-16 surrogate)", {label})};
  }
  return pass();
}

Check validate_optional_text_field(std::string_view label, const std::optional<std::string>& text,
                                   std::size_t max_bytes) {
  return text ? validate_text_field(label, *text, max_bytes) : pass();
}

Result<std::string> validate_host(std::string_view text) {
  const std::string_view host = trim_white_space(text);
  if (host.empty()) return Err{"Host is required"};
  if (host.size() > kHostMaxBytes) {
    return Err{fill("Host is too long ({} > {} chars)", {decimal(host.size()), decimal(kHostMaxBytes)})};
  }
  for (const char c : host) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                         c == '-' || c == '.' || c == '_';
    if (!allowed) return Err{fill("Host '{}' contains invalid characters", {host})};
  }
  return std::string(host);
}

Result<std::string> validate_serial_port_name(std::string_view text) {
  const std::string_view name = trim_white_space(text);
  if (name.empty()) return Err{"Serial port name is required"};
  if (name.size() > kSerialPortNameMaxBytes) return Err{"Serial port name is unreasonably long"};
  return std::string(name);
}

Result<std::uint32_t> check_baud_rate(std::uint32_t rate) {
  if (rate == 0) return std::uint32_t{9600};
  for (const std::uint32_t allowed : kAllowedBaudRates) {
    if (rate == allowed) return rate;
  }
  std::string list = "[";
  for (const std::uint32_t allowed : kAllowedBaudRates) {
    if (list.size() > 1) list += ", ";
    list += decimal(allowed);
  }
  list += "]";
  return Err{fill("Unsupported baud rate {} (allowed: {})", {decimal(rate), list})};
}

Check check_tcp_port(std::uint16_t port) {
  if (port == 0) return Err{"Port must be non-zero"};
  return pass();
}

Check validate_drawer_pin(std::uint8_t pin) {
  if (pin != 2 && pin != 5) return Err{fill("Drawer pin must be 2 or 5, got {}", {decimal(pin)})};
  return pass();
}

Check validate_money(std::string_view label, double amount) {
  if (std::isnan(amount)) return Err{fill("{} is NaN", {label})};
  if (std::isinf(amount)) return Err{fill("{} is not finite", {label})};
  if (amount < 0) return Err{fill("{} cannot be negative ({})", {label, shortest(amount)})};
  if (amount > kMoneyMaximum) {
    return Err{fill("{} ({}) exceeds the per-receipt maximum of {}",
                    {label, shortest(amount), shortest(kMoneyMaximum)})};
  }
  return pass();
}

Check validate_quantity(double quantity) {
  if (!std::isfinite(quantity)) return Err{"Quantity must be a finite number"};
  if (quantity <= 0) return Err{fill("Quantity must be positive (got {})", {shortest(quantity)})};
  if (quantity > kQuantityMaximum) return Err{fill("Quantity {} is unreasonably large", {shortest(quantity)})};
  return pass();
}

}  // namespace zorvu
