#include "base/format.h"
#include "hardware/channels/channels.h"
#include "platform/net.h"

namespace zorvu {

Check tcp_send(std::string_view host, std::uint16_t port, std::uint64_t connect_timeout_s, ByteView bytes) {
  const std::string address_text = fill("{}:{}", {host, decimal(port)});
  const auto address = platform::parse_socket_address(address_text, platform::AddressForms::ipv4_only);
  if (!address) return Err{fill("Invalid address: {}", {address_text})};

  // Each write may wait as long as the connect may: a device that stops reading fails the
  // command instead of holding the window for ever.
  const auto timeout = platform::from_seconds(connect_timeout_s);
  auto socket = platform::tcp_connect(*address, timeout);
  if (!socket) return Err{fill("Cannot connect to {}: {}", {address_text, socket.error()})};

  const Check sent = platform::send_all(socket.value(), bytes, timeout);
  // Shut down and drain whether or not the write went through: a close with unread input
  // would reset the connection and cost the device the end of the stream.
  platform::close_orderly(std::move(socket).value(), platform::kDrainLimit);
  if (!sent) return Err{fill("Network write to {} failed: {}", {address_text, sent.error()})};
  return pass();
}

}  // namespace zorvu
