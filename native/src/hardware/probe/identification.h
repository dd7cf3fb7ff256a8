#pragma once
// The connect probe and the requests that tell which kind of device listens on a port. An
// identification never prints and reads at most one short answer; every failure inside it
// just leaves the device unconfirmed.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"
#include "platform/net.h"

namespace zorvu {

inline constexpr std::uint64_t kHealthConnectTimeoutS = 3;
inline constexpr std::uint64_t kEposConnectTimeoutS = 2;

// A connection to a literal address ("192.168.1.50" or "[fe80::1]"); host names are never
// looked up. Errors: "Invalid address: {}", "Cannot connect to {}:{}: {}".
Result<platform::Socket> tcp_connect_probe(std::string_view host, std::uint16_t port, std::uint64_t timeout_s);

// ESC/POS real-time status request (DLE EOT 1): any byte back confirms a receipt printer.
bool probe_escpos_status(platform::Socket& connection);

// ZPL host identification ("~HI"): an answer starting with STX or "N" confirms a label printer.
bool probe_zpl(platform::Socket& connection);

// An HTTP request for the ePOS service on a connection of its own; an HTTP/1 answer holding
// a 2 or a 4 confirms an ePOS printer. No TLS, on either ePOS port.
bool probe_epos_http(std::string_view host, std::uint16_t port);

}  // namespace zorvu
