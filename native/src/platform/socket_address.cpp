// Literal socket addresses, read by hand so that every platform takes exactly the same texts:
// the strict forms of inet_pton, never the shortened, octal or hexadecimal ones some system
// parsers also accept.
#include <charconv>
#include <optional>

#include "platform/net.h"

namespace zorvu::platform {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_value(char c) {
  if (is_digit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Plain decimal up to `most`, at most `max_digits` digits, no sign, no spaces.
std::optional<unsigned> decimal(std::string_view text, std::size_t max_digits, unsigned most) {
  if (text.empty() || text.size() > max_digits) return std::nullopt;
  for (char c : text) {
    if (!is_digit(c)) return std::nullopt;
  }
  unsigned value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  if (value > most) return std::nullopt;
  return value;
}

// Four dotted decimal parts of 0 to 255, none with a leading zero.
bool parse_ipv4(std::string_view text, std::uint8_t* out) {
  for (int part = 0; part < 4; ++part) {
    const std::size_t dot = part < 3 ? text.find('.') : text.size();
    if (dot == std::string_view::npos) return false;
    const std::string_view digits = text.substr(0, dot);
    if (digits.size() > 1 && digits.front() == '0') return false;
    const auto value = decimal(digits, 3, 255);
    if (!value) return false;
    out[part] = static_cast<std::uint8_t>(*value);
    text.remove_prefix(part < 3 ? dot + 1 : dot);
  }
  return true;
}

// Groups of one to four hexadecimal digits, at most one "::" standing for the zero groups it
// replaces, and optionally a dotted IPv4 address as the last 32 bits.
bool parse_ipv6(std::string_view text, std::uint8_t* out) {
  std::uint8_t bytes[16] = {};
  int filled = 0;   // bytes written before the gap, or in total when there is none
  int gap = -1;     // where "::" stood, in bytes
  if (text.starts_with("::")) {
    gap = 0;
    text.remove_prefix(2);
  } else if (text.starts_with(":")) {
    return false;
  }
  while (!text.empty()) {
    const std::size_t colon = text.find(':');
    const std::string_view group = text.substr(0, colon);
    if (group.find('.') != std::string_view::npos) {
      // The embedded IPv4 address ends the text.
      if (colon != std::string_view::npos || filled > 12 || !parse_ipv4(group, bytes + filled)) return false;
      filled += 4;
      text = {};
      break;
    }
    if (group.empty() || group.size() > 4 || filled > 14) return false;
    unsigned value = 0;
    for (char c : group) {
      const int digit = hex_value(c);
      if (digit < 0) return false;
      value = value * 16 + static_cast<unsigned>(digit);
    }
    bytes[filled++] = static_cast<std::uint8_t>(value >> 8);
    bytes[filled++] = static_cast<std::uint8_t>(value & 0xff);
    if (colon == std::string_view::npos) {
      text = {};
      break;
    }
    text.remove_prefix(colon + 1);
    if (text.starts_with(":")) {
      if (gap >= 0) return false;
      gap = filled;
      text.remove_prefix(1);
    } else if (text.empty()) {
      return false;  // a trailing single colon
    }
  }
  if (gap < 0) {
    if (filled != 16) return false;
  } else {
    if (filled == 16) return false;  // "::" must stand for at least one group
    const int tail = filled - gap;
    for (int i = 0; i < 16; ++i) out[i] = 0;
    for (int i = 0; i < gap; ++i) out[i] = bytes[i];
    for (int i = 0; i < tail; ++i) out[16 - tail + i] = bytes[gap + i];
    return true;
  }
  for (int i = 0; i < 16; ++i) out[i] = bytes[i];
  return true;
}

}  // namespace

std::optional<SocketAddress> parse_socket_address(std::string_view text, AddressForms forms) {
  SocketAddress result;
  std::string_view port_text;
  if (!text.empty() && text.front() == '[') {
    if (forms != AddressForms::ipv4_or_ipv6) return std::nullopt;
    const auto close = text.find(']');
    if (close == std::string_view::npos || close + 1 >= text.size() || text[close + 1] != ':') return std::nullopt;
    result.family = SocketAddress::Family::ipv6;
    // A zone ("%eth0") needs a scope id, which a literal without resolution cannot carry.
    if (!parse_ipv6(text.substr(1, close - 1), result.address.data())) return std::nullopt;
    port_text = text.substr(close + 2);
  } else {
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    result.family = SocketAddress::Family::ipv4;
    if (!parse_ipv4(text.substr(0, colon), result.address.data())) return std::nullopt;
    port_text = text.substr(colon + 1);
  }
  const auto port = decimal(port_text, 5, 65535);
  if (!port) return std::nullopt;
  result.port = static_cast<std::uint16_t>(*port);
  return result;
}

}  // namespace zorvu::platform
