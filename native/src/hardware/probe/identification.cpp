#include "hardware/probe/identification.h"

#include <algorithm>
#include <array>
#include <span>

#include "base/format.h"

namespace zorvu {
namespace {

using platform::Milliseconds;

// Sends the whole request, then reads once into `answer`; gives the count that arrived, 0 on
// any failure (a refused send, a silent or closing peer, a receive error).
std::size_t request_once(platform::Socket& connection, std::span<const std::uint8_t> request, Milliseconds send_timeout,
                         std::span<std::uint8_t> answer, Milliseconds receive_timeout) {
  if (!platform::send_all(connection, request, send_timeout)) return 0;
  const auto received = platform::read_some(connection, answer, receive_timeout);
  return received ? received.value() : 0;
}

}  // namespace

Result<platform::Socket> tcp_connect_probe(std::string_view host, std::uint16_t port, std::uint64_t timeout_s) {
  const std::string port_text = decimal(port);
  const std::string address_text = fill("{}:{}", {host, port_text});
  const auto address = platform::parse_socket_address(address_text, platform::AddressForms::ipv4_or_ipv6);
  if (!address) return Err{fill("Invalid address: {}", {address_text})};
  auto connection = platform::tcp_connect(*address, platform::from_seconds(timeout_s));
  if (!connection) return Err{fill("Cannot connect to {}:{}: {}", {host, port_text, connection.error()})};
  return std::move(connection).value();
}

bool probe_escpos_status(platform::Socket& connection) {
  static constexpr std::array<std::uint8_t, 3> kStatusRequest{0x10, 0x04, 0x01};
  std::array<std::uint8_t, 1> status{};
  return request_once(connection, kStatusRequest, Milliseconds(200), status, Milliseconds(300)) == 1;
}

bool probe_zpl(platform::Socket& connection) {
  static constexpr std::array<std::uint8_t, 5> kHostIdentification{'~', 'H', 'I', '\r', '\n'};
  std::array<std::uint8_t, 4> answer{};
  const std::size_t received =
      request_once(connection, kHostIdentification, Milliseconds(200), answer, Milliseconds(400));
  return received >= 1 && (answer[0] == 0x02 || answer[0] == 'N');
}

bool probe_epos_http(std::string_view host, std::uint16_t port) {
  auto connection = tcp_connect_probe(host, port, kEposConnectTimeoutS);
  if (!connection) return false;
  const std::string request = fill("GET /cgi-bin/epos/service.cgi HTTP/1.0\r\nHost: {}:{}\r\nConnection: close\r\n\r\n",
                                   {host, decimal(port)});
  std::array<std::uint8_t, 128> answer{};
  const std::size_t received =
      request_once(connection.value(), std::span(reinterpret_cast<const std::uint8_t*>(request.data()), request.size()),
                   Milliseconds(500), answer, Milliseconds(800));
  if (received < 7) return false;
  const std::span<const std::uint8_t> got(answer.data(), received);
  static constexpr std::string_view kStatusLineStart = "HTTP/1";
  if (!std::equal(kStatusLineStart.begin(), kStatusLineStart.end(), got.begin())) return false;
  // Any 2 or 4 anywhere in the answer counts, not only in the status code.
  return std::any_of(got.begin(), got.end(), [](std::uint8_t b) { return b == '2' || b == '4'; });
}

}  // namespace zorvu
