// Receipts, drawer kicks and kitchen tickets through invoke_handler and the real channels, to
// real peers: a loopback TCP listener and a pseudo-terminal standing in for a serial port.
#include <gtest/gtest.h>

#include <string>

#include "fakes/printing_harness.h"
#include "fakes/sample_records.h"
#include "hardware/kds/formatter.h"
#include "hardware/receipt/receipt_layout.h"
#include "hardware/records/record_readers.h"
#include "support/pseudo_terminal.h"
#include "support/tcp_peer.h"

namespace zorvu {
namespace {

using namespace fakes;
using testing::ClosedPort;
using testing::PeerBehaviour;
using testing::PseudoTerminal;
using testing::TcpPeer;

// The command table with the printing bodies over the system's channels and a fixed clock.
class Bridge {
 public:
  Bridge() : bodies_(unbuilt_hardware_bodies()) {
    bind_printing_bodies(bodies_, system_channels(), [] { return kFixedClock; });
  }
  Reply call(const std::string& command, const Json& args) {
    Reply reply = Reply::failure("no answer");
    invoke_handler(CommandCall{command, as_tree(args), [&](Reply r) { reply = std::move(r); }}, bodies_);
    return reply;
  }

 private:
  HardwareBodies bodies_;
};

std::string text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::string expected_receipt(const Json& receipt) {
  return render_receipt(read_receipt_data_arg(as_tree(receipt)).value(), kFixedClock).str();
}

std::string expected_ticket() { return format_kds_ticket(read_kds_ticket_arg(as_tree(worked_example_ticket())).value()).str(); }

Json network(const TcpPeer& peer) {
  return {{"transport", "network"}, {"target", peer.host()}, {"port", peer.port()}};
}

TEST(PrintingDelivery, AReceiptReachesALoopbackPrinterWholeAndThenTheConnectionCloses) {
  for (const Json& receipt : {worked_example_receipt(), full_receipt()}) {
    TcpPeer printer;
    const Reply reply = Bridge().call("print_receipt", {{"config", network(printer)}, {"receipt", receipt}});
    EXPECT_TRUE(reply.ok) << reply.body;
    EXPECT_EQ(reply.body, "\"Receipt sent to network 127.0.0.1:" + std::to_string(printer.port()) + "\"");
    const auto connections = printer.wait_for_ended(1);
    ASSERT_EQ(connections.size(), 1u);
    EXPECT_EQ(text(connections[0].bytes), expected_receipt(receipt));
    EXPECT_TRUE(connections[0].client_closed);
  }
}

TEST(PrintingDelivery, APrinterThatSendsItsStatusFirstStillGetsTheWholeReceipt) {
  TcpPeer printer(PeerBehaviour::status_first(0x12));
  const Reply reply = Bridge().call("print_receipt", {{"config", network(printer)}, {"receipt", full_receipt()}});
  EXPECT_TRUE(reply.ok) << reply.body;
  EXPECT_EQ(text(printer.wait_for_ended(1).at(0).bytes), expected_receipt(full_receipt()));
}

TEST(PrintingDelivery, NothingListeningIsTheChannelsConnectText) {
  ClosedPort closed;
  const Json config = {{"transport", "network"}, {"target", closed.host()}, {"port", closed.port()}};
  const Reply reply = Bridge().call("print_receipt", {{"config", config}, {"receipt", worked_example_receipt()}});
  EXPECT_FALSE(reply.ok);
  EXPECT_EQ(reply.body.rfind("Cannot connect to 127.0.0.1:" + std::to_string(closed.port()) + ": ", 0), 0u) << reply.body;
}

TEST(PrintingDelivery, DrawerKicksAndTicketsOverTcp) {
  TcpPeer device;
  const std::string port = std::to_string(device.port());
  Bridge bridge;
  EXPECT_EQ(bridge.call("open_cash_drawer_network", {{"host", " 127.0.0.1 "}, {"port", device.port()}, {"pin", 5}}).body,
            "\"Drawer opened via network 127.0.0.1:" + port + "\"");
  EXPECT_EQ(bridge.call("send_kds_ticket_network", {{"host", "127.0.0.1"}, {"port", device.port()}, {"ticket", worked_example_ticket()}}).body,
            "\"KDS ticket sent to 127.0.0.1:" + port + "\"");
  const auto connections = device.wait_for_ended(2);
  ASSERT_EQ(connections.size(), 2u);
  EXPECT_EQ(text(connections[0].bytes), escpos::kKickPin5);
  EXPECT_EQ(text(connections[1].bytes), expected_ticket() + "\x0c");
}

TEST(PrintingDelivery, SerialPortsGetTheBytesUnchanged) {
  PseudoTerminal port;
  Bridge bridge;
  const Json serial = {{"transport", "serial"}, {"target", " " + port.port_name() + " "}, {"port", 19200}};
  const Reply receipt = bridge.call("print_receipt", {{"config", serial}, {"receipt", full_receipt()}});
  EXPECT_EQ(receipt.body, "\"Receipt sent to serial " + port.port_name() + "\"");
  const std::string expected = expected_receipt(full_receipt());
  EXPECT_EQ(text(port.read(expected.size())), expected);

  EXPECT_EQ(bridge.call("open_cash_drawer_serial", {{"portName", port.port_name()}, {"baudRate", 0}, {"pin", 2}}).body,
            "\"Drawer opened via serial " + port.port_name() + "\"");
  EXPECT_EQ(text(port.read(5)), escpos::kKickPin2);

  EXPECT_EQ(bridge.call("send_kds_ticket_serial", {{"portName", port.port_name()}, {"baudRate", 9600}, {"ticket", worked_example_ticket()}}).body,
            "\"KDS ticket sent to serial " + port.port_name() + "\"");
  const std::string ticket = expected_ticket();
  EXPECT_EQ(text(port.read(ticket.size())), ticket);
  EXPECT_TRUE(port.read_available().empty());
}

TEST(PrintingDelivery, AMissingSerialPortIsTheChannelsOpenText) {
  const Reply reply = Bridge().call("open_cash_drawer_serial", {{"portName", "/dev/zorvu-no-such-port"}, {"baudRate", 9600}, {"pin", 2}});
  EXPECT_FALSE(reply.ok);
  EXPECT_EQ(reply.body.rfind("Cannot open serial port '/dev/zorvu-no-such-port': ", 0), 0u) << reply.body;
}

}  // namespace
}  // namespace zorvu
