#pragma once
// Checks shared by every command that prints, kicks a drawer or sends a kitchen ticket.
// They never alter a field; only the host and serial-port checks hand back the trimmed text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace zorvu {

inline constexpr std::size_t kHostMaxBytes = 253;
inline constexpr std::size_t kSerialPortNameMaxBytes = 256;
inline constexpr double kMoneyMaximum = 1000000.0;
inline constexpr double kQuantityMaximum = 100000.0;
inline constexpr double kMoneyTolerance = 0.005;

Check validate_text_field(std::string_view label, std::string_view text, std::size_t max_bytes);
Check validate_optional_text_field(std::string_view label, const std::optional<std::string>& text,
                                   std::size_t max_bytes);
Result<std::string> validate_host(std::string_view text);
Result<std::string> validate_serial_port_name(std::string_view text);
Result<std::uint32_t> check_baud_rate(std::uint32_t rate);
Check check_tcp_port(std::uint16_t port);
Check validate_drawer_pin(std::uint8_t pin);
Check validate_money(std::string_view label, double amount);
Check validate_quantity(double quantity);

// Money comparison with the absolute tolerance.
inline bool money_equal(double a, double b) { return (a > b ? a - b : b - a) < kMoneyTolerance; }
inline bool money_exceeds(double a, double b) { return a > b + kMoneyTolerance; }

}  // namespace zorvu
