// The network device probe on devices' own ports. Each test process has a loopback of its own
// (private_network_main.cpp), so these ports are free and nothing but the test's peer listens.
#include <gtest/gtest.h>

#include <string>

#include "hardware/probe/device_probes.h"
#include "support/tcp_peer.h"

namespace zorvu {
namespace {

using testing::bytes_of;
using testing::PeerBehaviour;
using testing::TcpPeer;

TEST(NetworkProbe, IdentifiesTheDeviceOnEachPortOrAssumesIt) {
  const struct {
    std::uint16_t port;
    PeerBehaviour peer;
    std::string device_type, detail;
  } cases[] = {
      {9100, PeerBehaviour::answering(3, {0x12}), "thermal_escpos_confirmed",
       "ESC/POS status byte received - thermal printer confirmed"},
      {9100, PeerBehaviour::record(), "thermal_escpos", "Connected on port 9100 - ESC/POS assumed (no status response)"},
      {6101, PeerBehaviour::answering(5, bytes_of("N")), "zpl_label_confirmed",
       "Zebra ZPL response received - label printer confirmed"},
      {6101, PeerBehaviour::answering(5, bytes_of("X")), "zpl_label",
       "Connected on port 6101 - ZPL assumed (no identification response)"},
      {8008, PeerBehaviour::answering(1, bytes_of("HTTP/1.1 200 OK\r\n\r\n"), true), "epson_epos_confirmed",
       "Epson ePOS-Print HTTP response confirmed"},
      {8043, PeerBehaviour::answering(1, bytes_of("HTTP/1"), true), "epson_epos",
       "Connected on ePOS port - Epson ePOS assumed (no HTTP response)"},
      {515, PeerBehaviour::record(), "network_lpr", "TCP connection established"},
      {631, PeerBehaviour::record(), "network_ipp", "TCP connection established"},
      {9999, PeerBehaviour::record(), "kiosk_display", "TCP connection established"},
      {4999, PeerBehaviour::record(), "kds", "TCP connection established"},
      {12345, PeerBehaviour::record(), "unknown", "TCP connection established"},
  };
  for (const auto& c : cases) {
    TcpPeer peer(c.peer, "127.0.0.1", c.port);
    const DeviceHealth health = probe_network_device("127.0.0.1", c.port);
    const std::string at = "127.0.0.1:" + std::to_string(c.port);
    EXPECT_EQ(health.name, at);
    EXPECT_EQ(health.status, "ok") << at;
    EXPECT_EQ(health.device_type, c.device_type) << at;
    EXPECT_EQ(health.message, at + " reachable - " + c.detail);
    // The ePOS probe closes the first connection and opens one of its own; others use one.
    const bool epos = c.port == 8008 || c.port == 8043;
    const auto seen = peer.wait_for_ended(epos ? 2 : 1);
    ASSERT_EQ(seen.size(), epos ? 2u : 1u) << at;
    if (epos) {
      EXPECT_TRUE(seen[0].bytes.empty());
    }
    if (c.detail == "TCP connection established") {
      EXPECT_TRUE(seen[0].bytes.empty()) << "nothing is sent on " << at;
    }
  }
}

TEST(NetworkProbe, OnlyAFailedConnectIsUnreachable) {
  const struct {
    std::string host;
    std::uint16_t port;
    std::string status, message, device_type;
  } cases[] = {
      {"127.0.0.1", 9100, "unreachable", "Cannot connect to 127.0.0.1:9100: Connection refused", "thermal_escpos"},
      {"127.0.0.1", 12345, "unreachable", "Cannot connect to 127.0.0.1:12345: Connection refused", "unknown"},
      {"[::1]", 6101, "unreachable", "Cannot connect to [::1]:6101: Connection refused", "zpl_label"},
      {"printer.local", 9100, "unreachable", "Invalid address: printer.local:9100", "thermal_escpos"},
      {"fe80::1", 8008, "unreachable", "Invalid address: fe80::1:8008", "epson_epos"},
      {"   ", 9101, "not_configured", "No host configured", "star_micronics"},
      {"", 4242, "not_configured", "No host configured", "star_cloudprnt"},
  };
  for (const auto& c : cases) {
    const DeviceHealth health = probe_network_device(c.host, c.port);
    EXPECT_EQ(health.name, c.host + ":" + std::to_string(c.port));
    EXPECT_EQ(health.status, c.status) << c.host;
    EXPECT_EQ(health.message, c.message);
    EXPECT_EQ(health.device_type, c.device_type);
  }
}

TEST(NetworkProbe, AConnectThatNeverCompletesGivesUpAfterThreeSeconds) {
  testing::UnacceptingListener black_hole("127.0.0.1", 4242);
  const auto start = std::chrono::steady_clock::now();
  const DeviceHealth health = probe_network_device("127.0.0.1", 4242);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(health.status, "unreachable");
  EXPECT_EQ(health.message, "Cannot connect to 127.0.0.1:4242: connection timed out");
  EXPECT_EQ(health.device_type, "star_cloudprnt");
  EXPECT_GE(waited, std::chrono::milliseconds(2900));
}

}  // namespace
}  // namespace zorvu
