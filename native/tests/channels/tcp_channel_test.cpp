#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "hardware/channels/channels.h"
#include "support/process.h"
#include "support/steady_reader.h"
#include "support/tcp_peer.h"

namespace zorvu {
namespace {

using testing::ClosedPort;
using testing::PeerBehaviour;
using testing::TcpPeer;
using testing::UnacceptingListener;
using testing::pattern_bytes;

std::string outcome(const Check& check) { return check.ok() ? "" : check.error(); }

std::string address_of(const std::string& host, std::uint16_t port) { return host + ":" + std::to_string(port); }

TEST(TcpSend, DeliversEveryByteAndEndsWithAnOrderlyClose) {
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{3000}, std::size_t{2} << 20}) {
    TcpPeer peer;
    const auto bytes = pattern_bytes(size);
    EXPECT_EQ(outcome(system_channels().tcp_send(peer.host(), peer.port(), 5, bytes)), "") << size;
    const auto connections = peer.wait_for_ended();
    ASSERT_EQ(connections.size(), 1u);
    EXPECT_TRUE(connections[0].client_closed) << size;
    EXPECT_FALSE(connections[0].reset) << size;
    EXPECT_EQ(connections[0].bytes, bytes) << size;
  }
}

TEST(TcpSend, AStatusByteFromTheDeviceCostsItNoneOfTheStream) {
  // Unread input at close would reset the connection and drop what is still in flight.
  TcpPeer peer(PeerBehaviour::status_first(0x12));
  const auto bytes = pattern_bytes(std::size_t{4} << 20);
  EXPECT_EQ(outcome(tcp_send(peer.host(), peer.port(), 5, bytes)), "");
  const auto connections = peer.wait_for_ended();
  ASSERT_EQ(connections.size(), 1u);
  EXPECT_FALSE(connections[0].reset);
  EXPECT_EQ(connections[0].bytes.size(), bytes.size());
  EXPECT_EQ(connections[0].bytes, bytes);
}

TEST(TcpSend, WorksOnAnyLoopbackAddress) {
  TcpPeer peer(PeerBehaviour::record(), "127.0.0.9");
  const std::vector<std::uint8_t> bytes{0x1B, 0x40, 'h', 'i', 0x0A, 0x1D, 0x56, 0x00};
  EXPECT_EQ(outcome(tcp_send("127.0.0.9", peer.port(), 5, bytes)), "");
  EXPECT_EQ(peer.wait_for_ended()[0].bytes, bytes);
}

TEST(TcpSend, RefusesAnythingButALiteralIpv4Address) {
  // inet_pton is strict where getaddrinfo would read octal or shortened forms.
  for (const std::string host : {"printer.local", "localhost", "127.1", "0177.0.0.1", "127.000.0.1", "192.168.01.5",
                                 "192.168.+1.5", "", "::1", "1.2.3.4.5", "256.0.0.1"}) {
    EXPECT_EQ(outcome(tcp_send(host, 9100, 5, pattern_bytes(10))), "Invalid address: " + host + ":9100") << host;
  }
}

TEST(TcpSend, ARefusedPortNamesTheAddressAndTheSystemsReason) {
  ClosedPort closed;
  EXPECT_EQ(outcome(tcp_send(closed.host(), closed.port(), 5, pattern_bytes(10))),
            "Cannot connect to " + address_of(closed.host(), closed.port()) + ": Connection refused");
}

TEST(TcpSend, GivesUpConnectingAfterTheTimeOut) {
  UnacceptingListener listener;
  EXPECT_EQ(outcome(tcp_send(listener.host(), listener.port(), 1, pattern_bytes(10))),
            "Cannot connect to " + address_of(listener.host(), listener.port()) + ": connection timed out");
}

TEST(TcpSend, APeerThatResetsMidStreamFailsTheWriteWithoutEndingTheProgram) {
  TcpPeer peer(PeerBehaviour::resetting_after(64 * 1024));
  const std::string result = outcome(tcp_send(peer.host(), peer.port(), 5, pattern_bytes(std::size_t{32} << 20)));
  const std::string prefix = "Network write to " + address_of(peer.host(), peer.port()) + " failed: ";
  EXPECT_TRUE(result == prefix + "Connection reset by peer" || result == prefix + "Broken pipe") << result;
}

TEST(TcpSend, APeerThatStopsReadingFailsTheWriteAtTheSendTimeOut) {
  TcpPeer peer(PeerBehaviour::never_reading());
  EXPECT_EQ(outcome(tcp_send(peer.host(), peer.port(), 1, pattern_bytes(std::size_t{16} << 20))),
            "Network write to " + address_of(peer.host(), peer.port()) + " failed: send timed out after 1 s");
}

TEST(TcpSend, ADeviceThatTookNothingIsNeverSent) {
  // About the size of a receipt with a logo: small enough for this machine's buffers to hold
  // all of it, so only the end of the connection can tell what the device did.
  const auto receipt = pattern_bytes(70'000);
  PeerBehaviour unread_default_window;
  unread_default_window.never_read = true;
  const struct {
    const char* what;
    PeerBehaviour behaviour;
  } cases[] = {
      {"resets after 4 KiB", PeerBehaviour::resetting_after(4096)},
      {"never reads, small window", PeerBehaviour::never_reading()},
      {"never reads, everything buffered", unread_default_window},
      {"closes at once", PeerBehaviour::closing_at_once()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TcpPeer peer(c.behaviour);
    const auto start = std::chrono::steady_clock::now();
    const std::string result = outcome(tcp_send(peer.host(), peer.port(), 1, receipt));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(result.starts_with("Network write to " + address_of(peer.host(), peer.port()) + " failed: ")) << result;
    // A correctness bound (the send's own plus room for a loaded machine), not a speed goal.
    EXPECT_LT(took, tcp_send_bound(1, receipt.size()) + std::chrono::seconds(20));
  }
}

TEST(TcpSend, ASlowSteadyPrinterGetsAMegabyteWhole) {
  testing::SteadyReader printer(90'000);
  const auto receipt = pattern_bytes(1'000'000);
  EXPECT_EQ(outcome(tcp_send(printer.host(), printer.port(), 5, receipt)), "");
  EXPECT_EQ(printer.finish(), receipt);
  EXPECT_TRUE(printer.closed_orderly());
}

TEST(TcpSend, ATricklingPrinterFailsWithinTheSendsBound) {
  testing::SteadyReader printer(1024);
  const auto receipt = pattern_bytes(64 * 1024);
  const auto bound = tcp_send_bound(1, receipt.size());
  EXPECT_EQ(bound, std::chrono::seconds(1 + 17));
  const auto start = std::chrono::steady_clock::now();
  const std::string result = outcome(tcp_send(printer.host(), printer.port(), 1, receipt));
  const auto took = std::chrono::steady_clock::now() - start;
  // A trickling printer on loopback may look stalled first (its window opens seldom), or run
  // into the overall bound: either way it fails, and within the bound.
  EXPECT_TRUE(result.starts_with("Network write to " + address_of(printer.host(), printer.port()) + " failed: ")) << result;
  EXPECT_LT(took, bound + std::chrono::seconds(20));
  // Given up on with a reset: the printer is not left taking a stale tail.
  printer.finish();
  EXPECT_FALSE(printer.closed_orderly());
}

TEST(TcpSend, TheBoundGrowsWithTheStreamUpToItsCap) {
  EXPECT_EQ(tcp_send_bound(5, 0), std::chrono::seconds(6));
  EXPECT_EQ(tcp_send_bound(8, 70'000), std::chrono::seconds(8 + 18));
  EXPECT_EQ(tcp_send_bound(8, std::size_t{64} << 20), kLongestTcpSend);
  EXPECT_EQ(tcp_send_bound(600, 10), std::chrono::seconds(600));
}

TEST(TcpSend, ClosesTheSocketOnEveryPathOut) {
  // The peers hold descriptors of their own in this process; they are all gone at the end.
  const auto before = testing::count_open_descriptors();
  {
    TcpPeer recorder;
    TcpPeer resetting(PeerBehaviour::resetting_after(1024));
    TcpPeer stalled(PeerBehaviour::never_reading());
    ClosedPort closed;
    EXPECT_TRUE(tcp_send(recorder.host(), recorder.port(), 5, pattern_bytes(100)).ok());
    EXPECT_FALSE(tcp_send(resetting.host(), resetting.port(), 5, pattern_bytes(std::size_t{32} << 20)).ok());
    EXPECT_FALSE(tcp_send(stalled.host(), stalled.port(), 1, pattern_bytes(std::size_t{16} << 20)).ok());
    EXPECT_FALSE(tcp_send(closed.host(), closed.port(), 5, pattern_bytes(1)).ok());
    EXPECT_FALSE(tcp_send("printer.local", 9100, 5, pattern_bytes(1)).ok());
  }
  EXPECT_EQ(testing::count_open_descriptors(), before);
}

}  // namespace
}  // namespace zorvu
