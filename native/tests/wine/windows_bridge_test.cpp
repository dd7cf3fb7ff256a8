// zorvu-bridge.exe under wine, driven from the Linux side against real peers there: loopback
// devices, the private CUPS scheduler reached through wine's spooler, a pseudo-terminal as a
// COM port. Where both bridges can take the same call, the Linux bridge takes it too and the
// answers and the bytes the devices received must agree.
//
// What wine cannot show of Windows is checked as wine has it: its system texts, its spooler's
// port names ("CUPS:<queue>") and serial ports without USB identities.

#include <chrono>
#include <string>
#include <vector>

#include "fakes/sample_records.h"
#include "hardware/receipt/print_receipt.h"
#include "hardware/receipt/receipt_layout.h"
#include "support/steady_reader.h"
#include "support/cups_scheduler.h"
#include "wine/driver.h"

namespace zorvu::wine {
namespace {

// The sentence up to the system's own description of a failure, which differs by platform.
std::string before_system_text(const std::string& answer) { return answer.substr(0, answer.rfind(": ")); }

TEST(WindowsBridge, StandardStreamsCarryBytesUnchanged) {
  BridgeProcess bridge(testing::windows_bridge_command());
  // A text-mode stream would end the input at 0x1A and turn line feeds into CR LF.
  EXPECT_EQ(bridge.call("{\"cmd\": \"a\x1a" "b\"}"), R"({"error":"line is not valid JSON"})");
  EXPECT_EQ(bridge.call("\r\n" R"({"cmd": "nope"})"), R"({"error":"Command nope not found"})");
  EXPECT_EQ(bridge.call(R"({"cmd": "open_cash_drawer", "raw": "GgoN"})"),
            R"({"error":"invalid args `printerName` for command `open_cash_drawer`: command open_cash_drawer expected a value for key printerName but the IPC call used a bytes payload"})");
  EXPECT_EQ(bridge.finish(), 0);
}

// One call, given the peers of the moment, and how its answers may differ.
struct SharedCall {
  const char* what;
  std::function<std::string(const TcpPeer&, const ClosedPort&)> line;
  bool system_worded = false;  // the answer ends with the system's own description
  const Json* receipt = nullptr;  // the stream is this receipt, stamped with the minute it went out
};

TEST(WindowsBridge, AnswersAsTheLinuxBridgeDoesAndSendsTheSameBytes) {
  const Json receipt = fakes::full_receipt();
  const SharedCall calls[] = {
      {"receipt over TCP",
       [&](const TcpPeer& p, const ClosedPort&) {
         return call_text("print_receipt", {{"config", {{"transport", "network"}, {"target", p.host()}, {"port", p.port()}}},
                                            {"receipt", receipt}});
       },
       false, &receipt},
      {"drawer over TCP",
       [](const TcpPeer& p, const ClosedPort&) {
         return call_text("open_cash_drawer_network", {{"host", p.host()}, {"port", p.port()}, {"pin", 5}});
       }},
      {"kitchen ticket over TCP",
       [](const TcpPeer& p, const ClosedPort&) {
         return call_text("send_kds_ticket_network",
                          {{"host", p.host()}, {"port", p.port()}, {"ticket", fakes::worked_example_ticket()}});
       }},
      {"a host name is never resolved",
       [&](const TcpPeer&, const ClosedPort&) {
         return call_text("print_receipt", {{"config", {{"transport", "network"}, {"target", "printer.local"}, {"port", 9100}}},
                                            {"receipt", receipt}});
       }},
      {"a refused connect",
       [](const TcpPeer&, const ClosedPort& c) {
         return call_text("open_cash_drawer_network", {{"host", c.host()}, {"port", c.port()}, {"pin", 2}});
       },
       true},
      {"an invalid ticket",
       [](const TcpPeer& p, const ClosedPort&) {
         return call_text("send_kds_ticket_network",
                          {{"host", p.host()}, {"port", p.port()}, {"ticket", {{"order_number", "1"}, {"items", Json::array()}}}});
       }},
      {"a scan refused before any connect",
       [](const TcpPeer&, const ClosedPort&) {
         return call_text("discover_network_hardware", {{"subnetPrefix", "10.0.0.300"}, {"timeoutMs", 50}});
       }},
  };

  BridgeProcess linux_bridge(testing::linux_bridge_command());
  BridgeProcess windows_bridge(testing::windows_bridge_command());
  for (const SharedCall& c : calls) {
    SCOPED_TRACE(c.what);
    // One device for both, so that the answers name the same address.
    TcpPeer peer;
    ClosedPort closed;
    const std::int64_t before = system_clock_seconds();
    const std::string linux_answer = linux_bridge.call(c.line(peer, closed));
    const bool connected = linux_answer.starts_with(R"({"ok")");
    if (connected) peer.wait_for_ended(1);
    const std::string windows_answer = windows_bridge.call(c.line(peer, closed));
    ASSERT_FALSE(windows_answer.empty()) << "no answer from the Windows bridge";
    if (c.system_worded) {
      EXPECT_EQ(before_system_text(windows_answer), before_system_text(linux_answer));
      EXPECT_NE(before_system_text(windows_answer), windows_answer);
    } else {
      EXPECT_EQ(windows_answer, linux_answer);
    }
    // The device got the same whole stream from both, or nothing from either.
    if (!connected) {
      EXPECT_TRUE(peer.connections().empty());
      continue;
    }
    const auto connections = peer.wait_for_ended(2);
    ASSERT_EQ(connections.size(), 2u);
    EXPECT_TRUE(connections[1].client_closed) << "the Windows bridge reset the connection";
    if (c.receipt == nullptr) {
      EXPECT_EQ(text_of(connections[1].bytes), text_of(connections[0].bytes));
    } else {
      const std::int64_t after = system_clock_seconds();
      EXPECT_TRUE(is_receipt_rendered_between(text_of(connections[0].bytes), *c.receipt, before, after));
      EXPECT_TRUE(is_receipt_rendered_between(text_of(connections[1].bytes), *c.receipt, before, after));
    }
  }
}

TEST(WindowsBridge, AReceiptOverTcpIsTheGoldenStream) {
  const Json receipt = fakes::full_receipt();
  TcpPeer printer(PeerBehaviour::status_first());
  BridgeProcess bridge(testing::windows_bridge_command());
  const std::int64_t before = system_clock_seconds();
  EXPECT_EQ(bridge.call(call_text(
                "print_receipt",
                {{"config", {{"transport", "network"}, {"target", printer.host()}, {"port", printer.port()}}}, {"receipt", receipt}})),
            R"({"ok":"Receipt sent to network )" + printer.host() + ":" + std::to_string(printer.port()) + R"("})");
  const std::int64_t after = system_clock_seconds();
  const auto connections = printer.wait_for_ended();
  ASSERT_EQ(connections.size(), 1u);
  EXPECT_TRUE(connections[0].client_closed);
  EXPECT_TRUE(is_receipt_rendered_between(text_of(connections[0].bytes), receipt, before, after));
}

// Both bridges, Linux first: each device case holds for either.
struct BothBridges {
  BridgeProcess linux_bridge{testing::linux_bridge_command()};
  BridgeProcess windows_bridge{testing::windows_bridge_command()};
  std::pair<const char*, BridgeProcess*> each[2] = {{"Linux", &linux_bridge}, {"Windows", &windows_bridge}};
};

std::string receipt_call(const std::string& host, std::uint16_t port, const Json& receipt) {
  return call_text("print_receipt", {{"config", {{"transport", "network"}, {"target", host}, {"port", port}}}, {"receipt", receipt}});
}

std::size_t rendered_size(const Json& receipt) {
  return render_receipt(read_receipt_data_arg(as_tree(receipt)).value(), 0).str().size();
}

TEST(WindowsBridge, AReceiptThePrinterDidNotTakeIsNeverSent) {
  const Json receipt = fakes::long_receipt(8, 45);  // about 70 KB, as a receipt with a logo
  const struct {
    const char* what;
    PeerBehaviour behaviour;
  } cases[] = {
      {"resets after 4 KiB", PeerBehaviour::resetting_after(4096)},
      {"never reads", PeerBehaviour::never_reading()},
      {"closes at once", PeerBehaviour::closing_at_once()},
  };
  BothBridges bridges;
  for (const auto& [system, bridge] : bridges.each) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(system) + ", a printer that " + c.what);
      TcpPeer printer(c.behaviour);
      const std::string answer = bridge->call(receipt_call(printer.host(), printer.port(), receipt));
      const std::string failed = R"({"error":"Network write to )" + printer.host() + ":" + std::to_string(printer.port()) + " failed: ";
      EXPECT_TRUE(answer.starts_with(failed)) << answer;
    }
  }
}

TEST(WindowsBridge, ASlowSteadyPrinterGetsAMegabyteReceiptWhole) {
  const Json receipt = fakes::long_receipt(105, 50);
  ASSERT_GT(rendered_size(receipt), 1'000'000u);
  BothBridges bridges;
  for (const auto& [system, bridge] : bridges.each) {
    SCOPED_TRACE(system);
    testing::SteadyReader printer(90'000);
    const std::int64_t before = system_clock_seconds();
    EXPECT_EQ(bridge->call(receipt_call(printer.host(), printer.port(), receipt)),
              R"({"ok":"Receipt sent to network )" + printer.host() + ":" + std::to_string(printer.port()) + R"("})");
    const std::int64_t after = system_clock_seconds();
    EXPECT_TRUE(is_receipt_rendered_between(text_of(printer.finish()), receipt, before, after));
    EXPECT_TRUE(printer.closed_orderly());
  }
}

TEST(WindowsBridge, ATricklingPrinterFailsWithinTheSendsBound) {
  const Json receipt = fakes::long_receipt(8, 40);
  const auto bound = tcp_send_bound(kReceiptConnectTimeoutS, rendered_size(receipt));
  BothBridges bridges;
  for (const auto& [system, bridge] : bridges.each) {
    SCOPED_TRACE(system);
    testing::SteadyReader printer(1024);
    const auto start = std::chrono::steady_clock::now();
    const std::string answer = bridge->call(receipt_call(printer.host(), printer.port(), receipt));
    const auto took = std::chrono::steady_clock::now() - start;
    const std::string failed = R"({"error":"Network write to )" + printer.host() + ":" + std::to_string(printer.port()) + " failed: ";
    EXPECT_TRUE(answer.starts_with(failed)) << answer;
    // A correctness bound, with room for wine's start and a loaded machine: not a speed goal.
    EXPECT_LT(took, bound + std::chrono::seconds(30));
  }
}

TEST(WindowsBridge, AConnectThatIsNeverAnsweredTimesOut) {
  testing::UnacceptingListener listener;
  BridgeProcess bridge(testing::windows_bridge_command());
  const std::string address = listener.host() + ":" + std::to_string(listener.port());
  EXPECT_EQ(bridge.call(call_text("open_cash_drawer_network", {{"host", listener.host()}, {"port", listener.port()}, {"pin", 2}})),
            R"({"error":"Cannot connect to )" + address + R"(: connection timed out"})");
}

}  // namespace
}  // namespace zorvu::wine
