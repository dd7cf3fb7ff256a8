// The subnet scan over real sockets. The prefix is 127.0.0 and nothing else, ever: this
// process has a loopback of its own, and every host of that prefix is on it.
#include <gtest/gtest.h>

#include <memory>

#include "bridge/bridge_line.h"
#include "hardware/network_scan/scan_subnet.h"
#include "support/tcp_peer.h"

namespace zorvu {
namespace {

using testing::PeerBehaviour;
using testing::TcpPeer;

struct Listening {
  std::string host;
  std::uint16_t port;
};

// 9 and 10 among them, so that an order by text (10 before 9) shows.
const Listening kListening[] = {{"127.0.0.10", 9100}, {"127.0.0.9", 9100}, {"127.0.0.10", 515},
                                {"127.0.0.2", 8008},  {"127.0.0.1", 4999}, {"127.0.0.254", 631},
                                {"127.0.0.100", 9999}, {"127.0.0.10", 8043}};

std::vector<std::unique_ptr<TcpPeer>> listen_on_all() {
  std::vector<std::unique_ptr<TcpPeer>> peers;
  for (const auto& l : kListening) peers.push_back(std::make_unique<TcpPeer>(PeerBehaviour::record(), l.host, l.port));
  return peers;
}

TEST(SubnetScanNetwork, FindsExactlyTheListeningPortsInAddressThenPortOrder) {
  const auto peers = listen_on_all();
  // A port whose connects time out counts as closed, like a refused one.
  testing::UnacceptingListener black_hole("127.0.0.3", 9101);

  const auto result = discover_network_hardware("127.0.0", 50);
  ASSERT_TRUE(result.ok()) << result.error();
  std::vector<std::string> found;
  for (const auto& d : result.value()) found.push_back(d.host + ":" + std::to_string(d.port) + " " + d.device_type);
  EXPECT_EQ(found, (std::vector<std::string>{
                       "127.0.0.1:4999 kds", "127.0.0.2:8008 epson_epos", "127.0.0.9:9100 thermal_escpos",
                       "127.0.0.10:515 network_lpr", "127.0.0.10:8043 epson_epos", "127.0.0.10:9100 thermal_escpos",
                       "127.0.0.100:9999 kiosk_display", "127.0.0.254:631 network_ipp"}));
  EXPECT_EQ(result.value()[2].label, "Thermal/ESC-POS or raw receipt printer at 127.0.0.9:9100");

  // Each listener was connected to once and sent nothing.
  for (const auto& peer : peers) {
    const auto seen = peer->wait_for_ended(1);
    ASSERT_EQ(seen.size(), 1u) << peer->host() << ":" << peer->port();
    EXPECT_TRUE(seen[0].bytes.empty());
  }
}

TEST(SubnetScanNetwork, AnswersThroughTheCommandTable) {
  TcpPeer printer(PeerBehaviour::record(), "127.0.0.42", 9100);
  const auto answer = handle_bridge_line(
      R"({"cmd": "discover_network_hardware", "args": {"subnetPrefix": " 127.0.0 ", "timeoutMs": 0}})",
      program_hardware_bodies());
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(*answer, R"({"ok":[{"host":"127.0.0.42","port":9100,"device_type":"thermal_escpos",)"
                     R"("label":"Thermal/ESC-POS or raw receipt printer at 127.0.0.42:9100"}]})");

  const auto refused = handle_bridge_line(
      R"({"cmd": "discover_network_hardware", "args": {"subnetPrefix": "127.0.0.0", "timeoutMs": 50}})",
      program_hardware_bodies());
  EXPECT_EQ(*refused, R"({"error":"Invalid subnet prefix '127.0.0.0' - expected format: \"192.168.1\""})");
}

TEST(SubnetScanNetwork, AQuietNetworkIsAnEmptyList) {
  const auto result = discover_network_hardware("127.0.0", 50);
  ASSERT_TRUE(result.ok());
  EXPECT_TRUE(result.value().empty());
}

}  // namespace
}  // namespace zorvu
