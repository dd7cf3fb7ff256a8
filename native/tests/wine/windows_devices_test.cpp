// zorvu-bridge.exe under wine on the spooler and on COM ports: wine's spooler hands RAW jobs to
// the private CUPS scheduler (found through CUPS_SERVER), and a COM port is a pseudo-terminal
// linked in as a wine device.

#include <string>
#include <vector>

#include "fakes/sample_records.h"
#include "hardware/drawer/drawer_kick.h"
#include "hardware/kds/formatter.h"
#include "hardware/receipt/print_receipt.h"
#include "support/cups_test.h"
#include "wine/driver.h"

namespace zorvu::wine {
namespace {

std::string kick(std::uint8_t pin) {
  const DrawerKick bytes = drawer_kick_bytes(pin);
  return {bytes.begin(), bytes.end()};
}

std::string ticket_stream() {
  return format_kds_ticket(read_kds_ticket_arg(as_tree(fakes::worked_example_ticket())).value()).str();
}

// Wine reads the scheduler's queues when its spooler starts in a process: the bridge is
// started once the queues exist.
class WindowsSpooler : public testing::CupsSchedulerTest {};

TEST_F(WindowsSpooler, AReceiptAndTheDrawerJobArriveByteExactUnderTheirJobNames) {
  scheduler().add_raw_queue("FrontDesk");
  BridgeProcess bridge(testing::windows_bridge_command());
  const Json receipt = fakes::full_receipt();
  const std::int64_t before = system_clock_seconds();
  EXPECT_EQ(bridge.call(call_text("print_receipt",
                                  {{"config", {{"transport", "windows"}, {"target", "  FrontDesk "}}}, {"receipt", receipt}})),
            R"({"ok":"Receipt sent to Windows printer 'FrontDesk'"})");
  const std::int64_t after = system_clock_seconds();
  EXPECT_EQ(bridge.call(call_text("open_cash_drawer", {{"printerName", "FrontDesk"}})),
            R"({"ok":"Drawer opened successfully!"})");

  const auto jobs = scheduler().wait_for_jobs("FrontDesk", 2);
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs[0].title, "Receipt");
  EXPECT_EQ(jobs[0].format, "application/vnd.cups-raw");
  EXPECT_TRUE(is_receipt_rendered_between(text_of(jobs[0].bytes), receipt, before, after));
  EXPECT_EQ(jobs[1].title, "Open Drawer");
  EXPECT_EQ(text_of(jobs[1].bytes), kick(2));
}

TEST_F(WindowsSpooler, AnUnknownPrinterOpensNoJob) {
  scheduler().add_raw_queue("FrontDesk");
  BridgeProcess bridge(testing::windows_bridge_command());
  EXPECT_EQ(bridge.call(call_text("open_cash_drawer", {{"printerName", "Kitchen"}})),
            R"({"error":"Cannot open printer 'Kitchen'"})");
  EXPECT_EQ(bridge.call(call_text("print_receipt", {{"config", {{"transport", "windows"}, {"target", "Kitchen"}}},
                                                    {"receipt", fakes::worked_example_receipt()}})),
            R"({"error":"Cannot open printer 'Kitchen'"})");
  EXPECT_TRUE(scheduler().jobs_before_marker("FrontDesk").empty());
}

// Wine names every queue's port "CUPS:<queue>", which reads as a network port; Windows' own
// port names (USB001, COM3:, IP_...) cannot be made here.
TEST_F(WindowsSpooler, ListsTheQueuesWithTheDefaultMarked) {
  scheduler().add_raw_queue("Back");
  scheduler().add_raw_queue("FrontDesk");
  scheduler().set_default("FrontDesk");
  BridgeProcess bridge(testing::windows_bridge_command());
  const Json answer = Json::parse(bridge.call(R"({"cmd": "list_printers"})"));
  ASSERT_TRUE(answer.contains("ok")) << answer.dump();
  Json printers = answer["ok"];
  std::sort(printers.begin(), printers.end(), [](const Json& a, const Json& b) { return a["name"] < b["name"]; });
  EXPECT_EQ(printers, Json::parse(R"([{"name": "Back", "is_default": false, "connection_type": "Network"},
                                      {"name": "FrontDesk", "is_default": true, "connection_type": "Network"}])"));
}

// A COM port is a link in the prefix's dosdevices; wine takes it up only while its services run,
// so the link is made once the bridge has answered, and removed again.
class ComPortLink {
 public:
  ComPortLink(const std::string& port_name, const std::string& device) : link_(link_of(port_name)) {
    fs::remove(link_);
    fs::create_symlink(device, link_);
  }
  ~ComPortLink() { fs::remove(link_); }
  ComPortLink(const ComPortLink&) = delete;
  ComPortLink& operator=(const ComPortLink&) = delete;

 private:
  static fs::path link_of(std::string name) {
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return fs::path(testing::wine_prefix()) / "dosdevices" / name;
  }
  fs::path link_;
};

TEST(WindowsComPort, AReceiptADrawerKickAndAKitchenTicketArriveUnchanged) {
  PseudoTerminal pty;
  BridgeProcess bridge(testing::windows_bridge_command());
  ASSERT_EQ(bridge.call(R"({"cmd": "nope"})"), R"({"error":"Command nope not found"})");
  const ComPortLink link("COM7", pty.port_name());

  const Json receipt = fakes::full_receipt();
  const std::int64_t before = system_clock_seconds();
  EXPECT_EQ(bridge.call(call_text("print_receipt",
                                  {{"config", {{"transport", "serial"}, {"target", " COM7 "}, {"port", 19200}}}, {"receipt", receipt}})),
            R"({"ok":"Receipt sent to serial COM7"})");
  const std::int64_t after = system_clock_seconds();
  const std::string expected = render_receipt(read_receipt_data_arg(as_tree(receipt)).value(), before).str();
  EXPECT_TRUE(is_receipt_rendered_between(text_of(pty.read(expected.size())), receipt, before, after));

  EXPECT_EQ(bridge.call(call_text("open_cash_drawer_serial", {{"portName", "COM7"}, {"baudRate", 0}, {"pin", 5}})),
            R"({"ok":"Drawer opened via serial COM7"})");
  EXPECT_EQ(text_of(pty.read(5)), kick(5));

  EXPECT_EQ(bridge.call(call_text("send_kds_ticket_serial",
                                  {{"portName", "COM7"}, {"baudRate", 9600}, {"ticket", fakes::worked_example_ticket()}})),
            R"({"ok":"KDS ticket sent to serial COM7"})");
  const std::string ticket = ticket_stream();
  EXPECT_EQ(text_of(pty.read(ticket.size())), ticket);
  EXPECT_TRUE(pty.read_available().empty()) << "more bytes than were sent";
}

TEST(WindowsComPort, AMissingPortIsTheOpenSentenceWithTheSystemsText) {
  BridgeProcess bridge(testing::windows_bridge_command());
  const std::string answer =
      bridge.call(call_text("open_cash_drawer_serial", {{"portName", "COM42"}, {"baudRate", 9600}, {"pin", 2}}));
  EXPECT_EQ(answer.rfind(R"({"error":"Cannot open serial port 'COM42': )", 0), 0u) << answer;
}

// A port added to HARDWARE\DEVICEMAP\SERIALCOMM is listed; wine gives no port a USB identity,
// so the USB members stay null here.
TEST(WindowsComPort, ThePortsOfTheSerialMapAreListed) {
  BridgeProcess bridge(testing::windows_bridge_command());
  ASSERT_EQ(bridge.call(R"({"cmd": "nope"})"), R"({"error":"Command nope not found"})");
  const std::string key = R"(HKLM\HARDWARE\DEVICEMAP\SERIALCOMM)";
  ASSERT_EQ(testing::run_wine({"reg", "add", key, "/v", R"(\Device\ZorvuTest7)", "/t", "REG_SZ", "/d", "COM7", "/f"}), 0);
  const Json answer = Json::parse(bridge.call(R"({"cmd": "list_serial_ports"})"));
  testing::run_wine({"reg", "delete", key, "/v", R"(\Device\ZorvuTest7)", "/f"});
  ASSERT_TRUE(answer.contains("ok")) << answer.dump();
  const Json expected = Json::parse(R"({"port_name": "COM7", "manufacturer": null, "product": null, "vid": null,
                                        "pid": null, "thermal_brand": "unknown"})");
  EXPECT_NE(std::find(answer["ok"].begin(), answer["ok"].end(), expected), answer["ok"].end()) << answer.dump();
}

}  // namespace
}  // namespace zorvu::wine
