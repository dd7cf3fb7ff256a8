#include "platform/net.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "support/tcp_peer.h"

namespace zorvu::platform {
namespace {

using testing::PeerBehaviour;
using testing::TcpPeer;

TEST(SocketAddressParse, AcceptsStrictLiteralsOnly) {
  struct Case {
    std::string text;
    AddressForms forms;
    bool valid;
  };
  const Case cases[] = {
      {"192.168.1.50:9100", AddressForms::ipv4_only, true},
      {"127.0.0.1:0", AddressForms::ipv4_only, true},
      {"255.255.255.255:65535", AddressForms::ipv4_only, true},
      {"127.0.0.1:65536", AddressForms::ipv4_only, false},
      {"127.0.0.1:", AddressForms::ipv4_only, false},
      {"127.0.0.1:+80", AddressForms::ipv4_only, false},
      {"127.0.0.1: 80", AddressForms::ipv4_only, false},
      {"127.0.0.1", AddressForms::ipv4_only, false},
      {"127.1:9100", AddressForms::ipv4_only, false},
      {"0177.0.0.1:9100", AddressForms::ipv4_only, false},
      {"printer.local:9100", AddressForms::ipv4_or_ipv6, false},
      {"[::1]:9100", AddressForms::ipv4_only, false},
      {"[::1]:9100", AddressForms::ipv4_or_ipv6, true},
      {"[fe80::1]:9100", AddressForms::ipv4_or_ipv6, true},
      {"fe80::1:9100", AddressForms::ipv4_or_ipv6, false},
      {"[fe80::1]", AddressForms::ipv4_or_ipv6, false},
      {"[127.0.0.1]:9100", AddressForms::ipv4_or_ipv6, false},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_socket_address(c.text, c.forms).has_value(), c.valid) << c.text;

  const auto parsed = parse_socket_address("10.0.0.5:9100", AddressForms::ipv4_only);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->family, SocketAddress::Family::ipv4);
  EXPECT_EQ(parsed->port, 9100);
  EXPECT_EQ(std::vector<std::uint8_t>(parsed->address.begin(), parsed->address.begin() + 4),
            (std::vector<std::uint8_t>{10, 0, 0, 5}));
}

SocketAddress address_of(const TcpPeer& peer) {
  return *parse_socket_address(peer.host() + ":" + std::to_string(peer.port()), AddressForms::ipv4_only);
}

TEST(SocketIo, SendsARequestAndReadsTheAnswer) {
  TcpPeer peer(PeerBehaviour::answering(3, {0x12}));
  auto socket = tcp_connect(address_of(peer), Milliseconds(2000));
  ASSERT_TRUE(socket.ok()) << socket.error();
  const std::uint8_t request[] = {0x10, 0x04, 0x01};
  ASSERT_TRUE(send_all(socket.value(), request, Milliseconds(200)).ok());
  std::uint8_t answer[4] = {};
  const auto n = read_some(socket.value(), answer, Milliseconds(2000));
  ASSERT_TRUE(n.ok()) << n.error();
  EXPECT_EQ(n.value(), 1u);
  EXPECT_EQ(answer[0], 0x12);
  close_orderly(std::move(socket).value(), kDrainLimit);
  const auto connections = peer.wait_for_ended();
  EXPECT_TRUE(connections[0].client_closed);
  EXPECT_EQ(connections[0].bytes, (std::vector<std::uint8_t>{0x10, 0x04, 0x01}));
}

TEST(SocketIo, ASilentPeerTimesOutTheReadAndAClosedOneReadsNothing) {
  TcpPeer silent;
  auto socket = tcp_connect(address_of(silent), Milliseconds(2000));
  ASSERT_TRUE(socket.ok());
  std::uint8_t buffer[4];
  const auto n = read_some(socket.value(), buffer, Milliseconds(300));
  ASSERT_FALSE(n.ok());
  EXPECT_EQ(n.error(), "receive timed out after 300 ms");

  TcpPeer closing(PeerBehaviour::answering(1, {'H', 'T', 'T', 'P', '/', '1'}, true));
  auto second = tcp_connect(address_of(closing), Milliseconds(2000));
  ASSERT_TRUE(second.ok());
  const std::uint8_t request[] = {'G'};
  ASSERT_TRUE(send_all(second.value(), request, Milliseconds(500)).ok());
  std::vector<std::uint8_t> received;
  for (;;) {
    std::uint8_t chunk[128];
    const auto got = read_some(second.value(), chunk, Milliseconds(2000));
    ASSERT_TRUE(got.ok()) << got.error();
    if (got.value() == 0) break;
    received.insert(received.end(), chunk, chunk + got.value());
  }
  EXPECT_EQ(std::string(received.begin(), received.end()), "HTTP/1");
}

TEST(SocketIo, ConnectsToABracketedIpv6Literal) {
  if (!testing::ipv6_loopback_available()) GTEST_SKIP() << "no IPv6 loopback on this machine";
  TcpPeer peer(PeerBehaviour::record(), "::1");
  const auto address = parse_socket_address("[::1]:" + std::to_string(peer.port()), AddressForms::ipv4_or_ipv6);
  ASSERT_TRUE(address);
  auto socket = tcp_connect(*address, Milliseconds(2000));
  ASSERT_TRUE(socket.ok()) << socket.error();
  const std::uint8_t bytes[] = {'v', '6'};
  ASSERT_TRUE(send_all(socket.value(), bytes, Milliseconds(500)).ok());
  close_orderly(std::move(socket).value(), kDrainLimit);
  EXPECT_EQ(peer.wait_for_ended()[0].bytes, (std::vector<std::uint8_t>{'v', '6'}));
}

TEST(SocketIo, TheLongestTimeOutsStayBounded) {
  // A time-out far beyond any clock's range waits as long as needed, without overflowing.
  testing::ClosedPort closed;
  const auto address = parse_socket_address(closed.host() + ":" + std::to_string(closed.port()), AddressForms::ipv4_only);
  const auto socket = tcp_connect(*address, from_seconds(std::numeric_limits<std::uint64_t>::max()));
  ASSERT_FALSE(socket.ok());
  EXPECT_EQ(socket.error(), "Connection refused");
  EXPECT_EQ(from_milliseconds(std::numeric_limits<std::uint64_t>::max()).count(),
            std::numeric_limits<std::int64_t>::max());
}

TEST(Duration, ReadsInSecondsWhenWhole) {
  EXPECT_EQ(describe_duration(Milliseconds(5000)), "5 s");
  EXPECT_EQ(describe_duration(Milliseconds(200)), "200 ms");
  EXPECT_EQ(describe_duration(Milliseconds(2500)), "2500 ms");
  EXPECT_EQ(describe_duration(Milliseconds(0)), "0 ms");
}

}  // namespace
}  // namespace zorvu::platform
