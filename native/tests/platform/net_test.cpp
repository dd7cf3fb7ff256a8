#include "platform/net.h"
#include "platform/connect_lanes.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <thread>
#include <string>
#include <vector>

#include "support/steady_reader.h"
#include "support/tcp_peer.h"

namespace zorvu::platform {
namespace {

using testing::PeerBehaviour;
using testing::TcpPeer;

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
  EXPECT_TRUE(finish_send(std::move(socket).value(), Deadline(Milliseconds(10'000))).ok());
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
  EXPECT_TRUE(finish_send(std::move(socket).value(), Deadline(Milliseconds(10'000))).ok());
  EXPECT_EQ(peer.wait_for_ended()[0].bytes, (std::vector<std::uint8_t>{'v', '6'}));
}

SocketAddress address_of(const testing::SteadyReader& reader) {
  return *parse_socket_address(reader.host() + ":" + std::to_string(reader.port()), AddressForms::ipv4_only);
}

TEST(SocketIo, ASlowPeerThatKeepsReadingGetsALongStreamWhole) {
  struct Case {
    std::size_t bytes_per_second;
    std::size_t stream;
    Milliseconds timeout;
  };
  const Case cases[] = {
      // A slow printer: over ten seconds for the stream, far longer than the time-out.
      {90 * 1024, 1'000'000, Milliseconds(2000)},
      // More than the send buffer takes (up to 4 MiB): writable again only once a third of it
      // has drained, which at this pace takes longer than the time-out.
      {1024 * 1024, 6'000'000, Milliseconds(1000)},
  };
  for (const Case& c : cases) {
    testing::SteadyReader printer(c.bytes_per_second);
    auto socket = tcp_connect(address_of(printer), Milliseconds(2000));
    ASSERT_TRUE(socket.ok()) << socket.error();
    const std::vector<std::uint8_t> stream = testing::pattern_bytes(c.stream);
    const Check sent = send_all(socket.value(), stream, c.timeout);
    ASSERT_TRUE(sent.ok()) << c.bytes_per_second << " bytes/s: " << sent.error();
    const Check confirmed = finish_send(std::move(socket).value(), Deadline(Milliseconds(120'000)));
    EXPECT_TRUE(confirmed.ok()) << c.bytes_per_second << " bytes/s: " << confirmed.error();
    EXPECT_EQ(printer.finish(), stream) << c.bytes_per_second << " bytes/s";
  }
}

TEST(SocketIo, APeerThatStopsReadingFailsTheSend) {
  TcpPeer stopped(PeerBehaviour::never_reading());
  auto socket = tcp_connect(address_of(stopped), Milliseconds(2000));
  ASSERT_TRUE(socket.ok()) << socket.error();
  const Check sent = send_all(socket.value(), testing::pattern_bytes(8'000'000), Milliseconds(1000));
  ASSERT_FALSE(sent.ok());
  EXPECT_EQ(sent.error(), "send timed out after 1 s");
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

TEST(ConnectLanes, AnswersEveryAddressOfEveryLaneInItsOrder) {
  TcpPeer open;
  testing::ClosedPort refused;
  testing::UnacceptingListener silent;
  const auto at = [](const std::string& host, std::uint16_t port) {
    return *parse_socket_address(host + ":" + std::to_string(port), AddressForms::ipv4_only);
  };
  const SocketAddress o = address_of(open), r = at(refused.host(), refused.port()), s = at(silent.host(), silent.port());
  // A time-out in one lane holds back only the rest of that lane.
  const auto taken = connect_lanes({{o, r, s, o}, {r}, {}, {s, r}, {o}}, Milliseconds(300));
  EXPECT_EQ(taken, (std::vector<std::vector<bool>>{{true, false, false, true}, {false}, {}, {false, false}, {true}}));
}

TEST(Duration, ReadsInSecondsWhenWhole) {
  EXPECT_EQ(describe_duration(Milliseconds(5000)), "5 s");
  EXPECT_EQ(describe_duration(Milliseconds(200)), "200 ms");
  EXPECT_EQ(describe_duration(Milliseconds(2500)), "2500 ms");
  EXPECT_EQ(describe_duration(Milliseconds(0)), "0 ms");
}

}  // namespace
}  // namespace zorvu::platform
