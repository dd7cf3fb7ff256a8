// The identification requests against scripted loopback devices: what goes out, and which
// answers confirm a device.
#include <gtest/gtest.h>

#include <string>

#include "hardware/probe/identification.h"
#include "support/tcp_peer.h"

namespace zorvu {
namespace {

using testing::bytes_of;
using testing::PeerBehaviour;
using testing::TcpPeer;
using Bytes = std::vector<std::uint8_t>;

platform::Socket connect_to(const TcpPeer& peer) {
  auto socket = tcp_connect_probe(peer.host(), peer.port(), 1);
  EXPECT_TRUE(socket.ok()) << socket.error();
  return std::move(socket).value();
}

TEST(EscPosStatus, SendsDleEotOneAndAnyByteBackConfirms) {
  const struct {
    PeerBehaviour peer;
    bool confirmed;
  } cases[] = {
      {PeerBehaviour::answering(3, {0x12}), true},
      {PeerBehaviour::answering(3, {0x00}), true},
      {PeerBehaviour::status_first(0x16), true},
      {PeerBehaviour::record(), false},               // silent for the 300 ms
      {PeerBehaviour::resetting_after(1), false},
  };
  for (const auto& c : cases) {
    TcpPeer peer(c.peer);
    {
      platform::Socket connection = connect_to(peer);
      EXPECT_EQ(probe_escpos_status(connection), c.confirmed);
    }
    const auto seen = peer.wait_for_ended(1);
    ASSERT_EQ(seen.size(), 1u);
    if (!c.peer.reset_after) {
      EXPECT_EQ(seen[0].bytes, (Bytes{0x10, 0x04, 0x01}));
    }
  }
}

TEST(ZplIdentification, SendsHostIdentificationAndStxOrNConfirms) {
  const struct {
    Bytes answer;
    bool confirmed;
  } cases[] = {
      {{0x02, 'Z', 'D', '4', '2', '0'}, true},
      {bytes_of("N"), true},
      {bytes_of("X"), false},
      {bytes_of("\x03N"), false},
      {{}, false},
  };
  for (const auto& c : cases) {
    TcpPeer peer(c.answer.empty() ? PeerBehaviour::record() : PeerBehaviour::answering(5, c.answer));
    {
      platform::Socket connection = connect_to(peer);
      EXPECT_EQ(probe_zpl(connection), c.confirmed) << std::string(c.answer.begin(), c.answer.end());
    }
    EXPECT_EQ(peer.wait_for_ended(1).at(0).bytes, bytes_of("~HI\r\n"));
  }
}

TEST(EposHttp, SendsTheServiceRequestOnItsOwnConnectionAndJudgesTheFirstAnswer) {
  const struct {
    std::string answer;
    bool confirmed;
  } cases[] = {
      {"HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n\r\n<response/>", true},
      {"HTTP/1.0 404 Not Found\r\n\r\n", true},
      // The digit may stand anywhere in what arrived, not only in the status code.
      {"HTTP/1.1 500 Internal Server Error\r\nContent-Length: 2\r\n\r\nok", true},
      {"HTTP/1.1 503 Service Unavailable\r\n\r\n", false},
      {"HTTP/1", false},
      {"HTTP/12", true},
      {"RTSP/1.0 200 OK\r\n\r\n", false},
      {"", false},  // silent
  };
  for (const auto& c : cases) {
    TcpPeer peer(c.answer.empty() ? PeerBehaviour::record()
                                  : PeerBehaviour::answering(1, bytes_of(c.answer), /*close_after=*/true));
    EXPECT_EQ(probe_epos_http(peer.host(), peer.port()), c.confirmed) << c.answer;
    const auto seen = peer.wait_for_ended(1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(std::string(seen[0].bytes.begin(), seen[0].bytes.end()),
              "GET /cgi-bin/epos/service.cgi HTTP/1.0\r\nHost: 127.0.0.1:" + std::to_string(peer.port()) +
                  "\r\nConnection: close\r\n\r\n");
  }
}

TEST(EposHttp, NothingListeningOrNoLiteralAddressIsNotConfirmed) {
  testing::ClosedPort closed;
  EXPECT_FALSE(probe_epos_http(closed.host(), closed.port()));
  EXPECT_FALSE(probe_epos_http("localhost", 8008));
}

TEST(ConnectProbe, TakesLiteralAddressesOnlyAndNamesTheFailure) {
  testing::ClosedPort closed;
  const std::string refused_port = std::to_string(closed.port());
  const struct {
    std::string host;
    std::uint16_t port;
    std::string error;
  } cases[] = {
      {"printer.local", 9100, "Invalid address: printer.local:9100"},
      {"fe80::1", 9100, "Invalid address: fe80::1:9100"},
      {" 127.0.0.1", 9100, "Invalid address:  127.0.0.1:9100"},
      {"127.1", 9100, "Invalid address: 127.1:9100"},
      {"127.0.0.01", 9100, "Invalid address: 127.0.0.01:9100"},
      {"127.0.0.1", closed.port(), "Cannot connect to 127.0.0.1:" + refused_port + ": Connection refused"},
      {"[::1]", 9100, "Cannot connect to [::1]:9100: Connection refused"},
  };
  for (const auto& c : cases) {
    const auto connection = tcp_connect_probe(c.host, c.port, 1);
    ASSERT_FALSE(connection.ok()) << c.host;
    EXPECT_EQ(connection.error(), c.error);
  }
  TcpPeer peer;
  EXPECT_TRUE(tcp_connect_probe(peer.host(), peer.port(), 1).ok());
}

}  // namespace
}  // namespace zorvu
