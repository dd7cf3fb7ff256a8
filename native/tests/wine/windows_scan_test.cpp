// The subnet scan of zorvu-bridge.exe under wine, in a network of this process's own, answered
// as the Linux bridge answers it. Wine makes its sockets in the wineserver, so the server of
// the prefix is stopped first and the bridge starts a new one inside the namespace; it is
// stopped again at the end, so that no later wine program joins a server in here.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "support/network_namespace.h"
#include "support/process.h"
#include "wine/driver.h"

namespace zorvu::wine {
namespace {

TEST(WindowsScan, FindsTheListeningPortsAsTheLinuxBridgeDoes) {
  const std::pair<const char*, std::uint16_t> listening[] = {{"127.0.0.10", 9100}, {"127.0.0.9", 9100},
                                                             {"127.0.0.10", 515},  {"127.0.0.2", 8008},
                                                             {"127.0.0.1", 4999},  {"127.0.0.254", 631}};
  std::vector<std::unique_ptr<TcpPeer>> peers;
  for (const auto& [host, port] : listening) peers.push_back(std::make_unique<TcpPeer>(PeerBehaviour::record(), host, port));
  // Connects to it time out: a closed port like a refused one.
  testing::UnacceptingListener black_hole("127.0.0.3", 9101);

  const std::string scan = R"({"cmd": "discover_network_hardware", "args": {"subnetPrefix": "127.0.0", "timeoutMs": 200}})";
  BridgeProcess windows_bridge(testing::windows_bridge_command());
  const std::string windows_answer = windows_bridge.call(scan);
  BridgeProcess linux_bridge(testing::linux_bridge_command());
  const std::string linux_answer = linux_bridge.call(scan);

  const Json answer = Json::parse(windows_answer);
  ASSERT_TRUE(answer.contains("ok")) << windows_answer;
  std::vector<std::string> found;
  for (const Json& device : answer["ok"]) {
    found.push_back(device["host"].get<std::string>() + ":" + std::to_string(device["port"].get<int>()));
  }
  EXPECT_EQ(found, (std::vector<std::string>{"127.0.0.1:4999", "127.0.0.2:8008", "127.0.0.9:9100", "127.0.0.10:515",
                                             "127.0.0.10:9100", "127.0.0.254:631"}));
  EXPECT_EQ(windows_answer, linux_answer);
}

}  // namespace
}  // namespace zorvu::wine

int main(int argc, char** argv) {
  zorvu::testing::run_program({"wineserver", "--kill"});
  std::string reason;
  if (!zorvu::testing::enter_private_network(reason)) {
    std::fprintf(stderr, "cannot give these tests a network of their own: %s\n", reason.c_str());
    return 1;
  }
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  zorvu::testing::run_program({"wineserver", "--kill"});
  return result;
}
