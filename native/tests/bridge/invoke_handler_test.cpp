#include "bridge/invoke_handler.h"

#include "fakes/json_args.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zorvu {
namespace {

// Fake bodies that record what they were called with, as text.
struct Recorder {
  std::string calls;
  HardwareBodies bodies() {
    HardwareBodies b = unbuilt_hardware_bodies();
    auto note = [this](std::string text) { calls += text; };
    b.list_printers = [note]() -> Result<std::vector<PrinterInfo>> {
      note("list_printers");
      return std::vector<PrinterInfo>{};
    };
    b.print_receipt = [note](const PrinterConfig& c, const ReceiptData& r) -> Result<std::string> {
      note("print_receipt " + c.transport + " " + r.order_number);
      return std::string("printed");
    };
    b.open_cash_drawer = [note](const std::string& name) -> Result<std::string> {
      note("open_cash_drawer " + name);
      return Err{"Cannot open printer '" + name + "'"};
    };
    b.open_cash_drawer_network = [note](const std::string& host, std::uint16_t port, std::uint8_t pin) -> Result<std::string> {
      note("open_cash_drawer_network " + host + " " + std::to_string(port) + " " + std::to_string(pin));
      return std::string("opened");
    };
    b.send_kds_ticket_serial = [note](const std::string& port, std::uint32_t baud, const KdsTicket& t) -> Result<std::string> {
      note("send_kds_ticket_serial " + port + " " + std::to_string(baud) + " " + t.order_number);
      return std::string("sent");
    };
    b.discover_network_hardware = [note](const std::string& prefix, std::uint64_t timeout) -> Result<std::vector<DiscoveredDevice>> {
      note("discover_network_hardware " + prefix + " " + std::to_string(timeout));
      return std::vector<DiscoveredDevice>{};
    };
    b.check_hardware = [note](const HealthCheckConfig& c) {
      note("check_hardware " + c.printer_transport);
      const DeviceHealth none{"Device", "not_configured", "Not configured", "none"};
      return HardwareHealthReport{none, none, none};
    };
    return b;
  }
};

struct Outcome {
  bool recognised;
  std::optional<Reply> reply;
};

Outcome call(const std::string& name, CommandPayload payload, const HardwareBodies& bodies) {
  Outcome outcome{false, std::nullopt};
  outcome.recognised = invoke_handler(CommandCall{name, std::move(payload), [&](Reply r) { outcome.reply = r; }}, bodies);
  return outcome;
}

const char* kTicket = R"({"order_number": "12", "items": [{"name": "Soup", "quantity": 1, "modifiers": []}]})";
const char* kReceipt = R"({"business_name": "Cafe", "order_number": "A-1", "items": [], "subtotal": 0,
  "tax_amount": 0, "discount_amount": 0, "tip_amount": 0, "total": 0, "payment_method": "cash",
  "amount_paid": 0, "change_due": 0, "open_drawer": false})";

TEST(InvokeHandler, DecodesArgumentsInOrderAndStopsAtTheFirstBadOne) {
  const std::string receipt = kReceipt;
  const std::string ticket = kTicket;
  const struct {
    std::string command, args;
    bool ok;
    std::string body, calls;
  } cases[] = {
      {"open_cash_drawer", "{}", false,
       "invalid args `printerName` for command `open_cash_drawer`: command open_cash_drawer missing required key printerName", ""},
      {"open_cash_drawer", R"({"printerName": "Front", "copies": 3})", false, "Cannot open printer 'Front'",
       "open_cash_drawer Front"},
      {"open_cash_drawer", R"({"printerName": null})", false,
       "invalid args `printerName` for command `open_cash_drawer`: invalid type: null, expected a string", ""},
      {"open_cash_drawer", "[\"Front\"]", false,
       "invalid args `printerName` for command `open_cash_drawer`: command open_cash_drawer missing required key printerName", ""},
      {"print_receipt", R"({"config": 5})", false,
       "invalid args `config` for command `print_receipt`: invalid type: integer `5`, expected struct PrinterConfig", ""},
      {"print_receipt", R"({"config": {"transport": "network", "target": "127.0.0.1"}})", false,
       "invalid args `receipt` for command `print_receipt`: command print_receipt missing required key receipt", ""},
      {"print_receipt", R"({"config": {"transport": "network", "target": "127.0.0.1"}, "receipt": )" + receipt + "}", true,
       "\"printed\"", "print_receipt network A-1"},
      {"open_cash_drawer_network", R"({"host": "127.0.0.1", "port": 70000, "pin": 2})", false,
       "invalid args `port` for command `open_cash_drawer_network`: invalid value: integer `70000`, expected u16", ""},
      {"open_cash_drawer_network", R"({"host": "127.0.0.1", "port": 9100, "pin": 256})", false,
       "invalid args `pin` for command `open_cash_drawer_network`: invalid value: integer `256`, expected u8", ""},
      {"open_cash_drawer_network", R"({"host": "127.0.0.1", "port": "9100", "pin": 2})", false,
       "invalid args `port` for command `open_cash_drawer_network`: invalid type: string \"9100\", expected u16", ""},
      {"open_cash_drawer_network", R"({"host": "127.0.0.1", "port": 9100, "pin": 5})", true, "\"opened\"",
       "open_cash_drawer_network 127.0.0.1 9100 5"},
      {"discover_network_hardware", R"({"subnetPrefix": "127.0.0", "timeoutMs": -1})", false,
       "invalid args `timeoutMs` for command `discover_network_hardware`: invalid value: integer `-1`, expected u64", ""},
      {"discover_network_hardware", R"({"subnetPrefix": "127.0.0", "timeoutMs": 10000})", true, "[]",
       "discover_network_hardware 127.0.0 10000"},
      {"send_kds_ticket_serial", R"({"portName": "/dev/pts/1", "baudRate": 9600.5, "ticket": )" + ticket + "}", false,
       "invalid args `baudRate` for command `send_kds_ticket_serial`: invalid type: floating point `9600.5`, expected u32", ""},
      {"send_kds_ticket_serial", R"({"portName": "/dev/pts/1", "baudRate": 1234, "ticket": )" + ticket + "}", true,
       "\"sent\"", "send_kds_ticket_serial /dev/pts/1 1234 12"},
      {"list_printers", R"({"anything": [1, 2]})", true, "[]", "list_printers"},
      {"list_printers", "null", true, "[]", "list_printers"},
      {"check_hardware", R"({"config": {"printer_transport": "none", "kds_transport": "none"}})", true,
       R"({"printer":{"name":"Device","status":"not_configured","message":"Not configured","device_type":"none"},)"
       R"("drawer":{"name":"Device","status":"not_configured","message":"Not configured","device_type":"none"},)"
       R"("kds":{"name":"Device","status":"not_configured","message":"Not configured","device_type":"none"}})",
       "check_hardware none"},
  };
  for (const auto& c : cases) {
    Recorder recorder;
    const auto outcome = call(c.command, tree_of_text(c.args), recorder.bodies());
    ASSERT_TRUE(outcome.recognised) << c.command;
    ASSERT_TRUE(outcome.reply.has_value()) << c.command;
    EXPECT_EQ(outcome.reply->ok, c.ok) << c.args;
    EXPECT_EQ(outcome.reply->body, c.body) << c.args;
    EXPECT_EQ(recorder.calls, c.calls) << c.args;
  }
}

TEST(InvokeHandler, ABytesPayloadFailsTheFirstArgumentAndCommandsWithoutArgumentsStillRun) {
  Recorder recorder;
  auto outcome = call("open_cash_drawer_serial", RawBody{1, 2, 3}, recorder.bodies());
  EXPECT_EQ(outcome.reply->body,
            "invalid args `portName` for command `open_cash_drawer_serial`: command open_cash_drawer_serial expected a "
            "value for key portName but the IPC call used a bytes payload");
  EXPECT_EQ(recorder.calls, "");
  outcome = call("list_printers", RawBody{1}, recorder.bodies());
  EXPECT_TRUE(outcome.reply->ok);
}

TEST(InvokeHandler, RecognisesOnlyTheExactTenNames) {
  Recorder recorder;
  const std::string names[] = {"list_printers ", "List_printers", "listPrinters", "print", "plugin:process|exit", "",
                                 "discover_network_hardwarex", std::string("open_cash_drawer\0", 17)};
  for (const std::string& name : names) {
    const auto outcome = call(name, JsonTree::empty_object(), recorder.bodies());
    EXPECT_FALSE(outcome.recognised) << name;
    EXPECT_FALSE(outcome.reply.has_value()) << name;
  }
  EXPECT_EQ(recorder.calls, "");
}

TEST(InvokeHandler, UnbuiltBodiesAnswerThatTheyAreMissingAndExceptionsNeverEscape) {
  auto outcome = call("list_serial_ports", JsonTree::empty_object(), unbuilt_hardware_bodies());
  EXPECT_FALSE(outcome.reply->ok);
  EXPECT_EQ(outcome.reply->body, "list_serial_ports is not available in this build");

  HardwareBodies throwing = unbuilt_hardware_bodies();
  throwing.list_printers = []() -> Result<std::vector<PrinterInfo>> { throw std::runtime_error("boom"); };
  outcome = call("list_printers", JsonTree::empty_object(), throwing);
  EXPECT_FALSE(outcome.reply->ok);
  EXPECT_EQ(outcome.reply->body, "list_printers failed: boom");
}

}  // namespace
}  // namespace zorvu
