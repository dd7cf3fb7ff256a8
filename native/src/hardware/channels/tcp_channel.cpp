#include <algorithm>

#include "base/format.h"
#include "hardware/channels/channels.h"
#include "platform/net.h"

namespace zorvu {

std::chrono::milliseconds tcp_send_bound(std::uint64_t connect_timeout_s, std::size_t bytes) {
  const auto connect = platform::from_seconds(connect_timeout_s);
  // Rounded up to whole seconds, so that the bound reads plainly in a message.
  const auto pace = std::chrono::milliseconds((bytes / kSlowDeviceBytesPerSecond + 1) * 1000);
  return std::max(connect, std::min(connect + pace, kLongestTcpSend));
}

Check tcp_send(std::string_view host, std::uint16_t port, std::uint64_t connect_timeout_s, ByteView bytes) {
  const std::string address_text = fill("{}:{}", {host, decimal(port)});
  const auto address = platform::parse_socket_address(address_text, platform::AddressForms::ipv4_only);
  if (!address) return Err{fill("Invalid address: {}", {address_text})};

  // The connect, the writes and the device's confirmation share one bound that grows with the
  // stream, so a slow device that keeps taking bytes gets the whole stream and one that
  // trickles them holds the till no longer than that. Each wait for the device to take more
  // may also last no longer than the connect may.
  const platform::Deadline until(tcp_send_bound(connect_timeout_s, bytes.size()));
  const auto stall = platform::from_seconds(connect_timeout_s);
  auto socket = platform::tcp_connect(*address, std::min(stall, std::chrono::milliseconds(until.remaining_ms())));
  if (!socket) return Err{fill("Cannot connect to {}: {}", {address_text, socket.error()})};

  // Sent only once the device acknowledged every byte and closed its side without a reset:
  // bytes merely queued in this machine's buffers are not a receipt on paper.
  Check sent = platform::send_all(socket.value(), bytes, stall, until);
  if (sent) {
    sent = platform::finish_send(std::move(socket).value(), until);
  } else {
    platform::abort_connection(std::move(socket).value());
  }
  if (!sent) return Err{fill("Network write to {} failed: {}", {address_text, sent.error()})};
  return pass();
}

}  // namespace zorvu
