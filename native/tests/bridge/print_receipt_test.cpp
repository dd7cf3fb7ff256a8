// print_receipt through invoke_handler: the checks in their order, then delivery by transport.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fakes/printing_harness.h"
#include "fakes/sample_records.h"
#include "hardware/records/record_readers.h"

namespace zorvu {
namespace {

using namespace fakes;

const Json kNetworkPrinter = {{"transport", "network"}, {"target", "127.0.0.1"}, {"port", 9100}};

Json call_args(const Json& config, const Json& receipt) { return {{"config", config}, {"receipt", receipt}}; }

Json item(const char* name, double quantity, double unit_price, double total) {
  return {{"name", name}, {"quantity", quantity}, {"unit_price", unit_price}, {"total", total}, {"modifiers", Json::array()}};
}

std::string repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// A receipt of one 10.00 item, to make the money checks fail one at a time.
void ten_of(Json& r) {
  r["items"] = Json::array({item("Bread", 1, 10, 10)});
  r["subtotal"] = 10;
  r["tax_amount"] = 0;
  r["total"] = 10;
  r["amount_paid"] = 10;
  r["change_due"] = 0;
}

// Listed in the order the command checks; several cases break two things to show which answers.
TEST(PrintReceipt, TheFirstFailingCheckAnswersAndNothingIsSent) {
  const struct {
    const char* what;
    std::function<void(Json&)> change;
    std::string error;
  } cases[] = {
      {"name too long", [](Json& r) { r["business_name"] = std::string(81, 'x'); r["items"] = Json::array(); },
       "business_name is too long (81 > 80 bytes)"},
      {"name with ESC", [](Json& r) { r["business_name"] = "Cafe\x1b!"; }, "business_name contains forbidden control byte 0x1B"},
      {"name blank", [](Json& r) { r["business_name"] = "   "; r["business_address"] = std::string(201, 'a'); },
       "business_name is required"},
      {"address", [](Json& r) { r["business_address"] = std::string(201, 'a'); r["business_phone"] = std::string(41, '1'); },
       "business_address is too long (201 > 200 bytes)"},
      {"phone", [](Json& r) { r["business_phone"] = std::string(41, '1'); r["order_number"] = std::string(65, '1'); },
       "business_phone is too long (41 > 40 bytes)"},
      {"order number", [](Json& r) { r["order_number"] = std::string(65, '1'); r["order_type"] = std::string(41, 't'); },
       "order_number is too long (65 > 64 bytes)"},
      {"order type", [](Json& r) { r["order_type"] = std::string(41, 't'); r["cashier_name"] = std::string(81, 'c'); },
       "order_type is too long (41 > 40 bytes)"},
      {"cashier", [](Json& r) { r["cashier_name"] = std::string(81, 'c'); r["table_number"] = std::string(21, '7'); },
       "cashier_name is too long (81 > 80 bytes)"},
      {"table", [](Json& r) { r["table_number"] = std::string(21, '7'); r["footer_message"] = std::string(201, 'f'); },
       "table_number is too long (21 > 20 bytes)"},
      {"footer", [](Json& r) { r["footer_message"] = std::string(201, 'f'); r["payment_method"] = std::string(41, 'p'); },
       "footer_message is too long (201 > 200 bytes)"},
      {"payment method", [](Json& r) { r["payment_method"] = "cash\x07"; r["items"] = Json::array(); },
       "payment_method contains forbidden control byte 0x07"},
      {"no items", [](Json& r) { r["items"] = Json::array(); r["total"] = -1; }, "Receipt must contain at least one item"},
      {"501 items", [](Json& r) { r["items"] = Json::array(); for (int i = 0; i < 501; ++i) r["items"].push_back(item("", 0, 0, 0)); },
       "Too many items (501 > 500)"},
      {"item name too long", [](Json& r) { r["items"][0]["name"] = repeat("\xC3\xA9", 61); },
       "items[0].name is too long (122 > 120 bytes)"},
      {"second item blank", [](Json& r) { r["items"].push_back(item(" \t ", 0, -1, 0)); }, "items[1].name is empty"},
      {"quantity zero", [](Json& r) { r["items"][0]["quantity"] = 0; r["items"][0]["unit_price"] = -1; },
       "items[0]: Quantity must be positive (got 0)"},
      {"quantity too large", [](Json& r) { r["items"][0]["quantity"] = 100000.5; }, "items[0]: Quantity 100000.5 is unreasonably large"},
      {"unit price", [](Json& r) { r["items"][0]["unit_price"] = -0.01; r["items"][0]["total"] = -5; },
       "items[0].unit_price cannot be negative (-0.01)"},
      {"item total", [](Json& r) { r["items"][0]["total"] = 1000000.01; },
       "items[0].total (1000000.01) exceeds the per-receipt maximum of 1000000"},
      {"item total mismatch", [](Json& r) { r["items"][0] = item("Tea", 3, 1.1, 3.31); r["items"][0]["modifiers"] = Json::array({std::string(201, 'm')}); },
       "items[0] total (3.31) does not match qty(3) * unit_price(1.10) = 3.30"},
      {"65 modifiers", [](Json& r) { r["items"][0]["modifiers"] = Json(std::vector<std::string>(65, "\x1b")); },
       "items[0] has too many modifiers (65 > 64)"},
      {"modifier text", [](Json& r) { r["items"][0]["modifiers"] = Json::array({"ok", "bad\x1d", std::string(201, 'm')}); },
       "items[0].modifiers[1] contains forbidden control byte 0x1D"},
      {"notes", [](Json& r) { r["items"][0]["notes"] = std::string(201, 'n'); r["subtotal"] = -1; },
       "items[0].notes is too long (201 > 200 bytes)"},
      {"subtotal", [](Json& r) { r["subtotal"] = -1; r["change_due"] = -1; }, "subtotal cannot be negative (-1)"},
      {"tax", [](Json& r) { r["tax_amount"] = 2000000; }, "tax_amount (2000000) exceeds the per-receipt maximum of 1000000"},
      {"discount", [](Json& r) { r["discount_amount"] = -0.5; }, "discount_amount cannot be negative (-0.5)"},
      {"tip", [](Json& r) { r["tip_amount"] = 2000000.5; }, "tip_amount (2000000.5) exceeds the per-receipt maximum of 1000000"},
      {"total", [](Json& r) { r["total"] = -7.56; }, "total cannot be negative (-7.56)"},
      {"amount paid", [](Json& r) { r["amount_paid"] = 1000000.01; }, "amount_paid (1000000.01) exceeds the per-receipt maximum of 1000000"},
      {"change due", [](Json& r) { r["change_due"] = -0.01; r["open_drawer"] = true; r["drawer_pin"] = 9; },
       "change_due cannot be negative (-0.01)"},
      {"totals", [](Json& r) { ten_of(r); r["tax_amount"] = 0.8; r["total"] = 10.85; r["amount_paid"] = 5; },
       "Receipt totals do not reconcile: subtotal(10.00) - discount(0.00) + tax(0.80) + tip(0.00) = 10.80, but total is 10.85"},
      {"discount above subtotal", [](Json& r) { ten_of(r); r["subtotal"] = 5; r["discount_amount"] = 6; r["tip_amount"] = 11; },
       "discount_amount (6.00) exceeds subtotal (5.00)"},
      {"underpaid", [](Json& r) { r["amount_paid"] = 5; r["change_due"] = 0; }, "amount_paid (5.00) is less than total (7.56)"},
      {"change", [](Json& r) { r["change_due"] = 2.45; r["open_drawer"] = true; r["drawer_pin"] = 3; },
       "change_due (2.45) does not match amount_paid(10.00) - total(7.56) = 2.44"},
      {"no change due when paid exactly", [](Json& r) { r["amount_paid"] = 7.56; r["change_due"] = 0.01; },
       "change_due (0.01) does not match amount_paid(7.56) - total(7.56) = 0.00"},
      {"drawer pin", [](Json& r) { r["open_drawer"] = true; r["drawer_pin"] = 3; }, "Drawer pin must be 2 or 5, got 3"},
  };
  for (const auto& c : cases) {
    Json receipt = worked_example_receipt();
    c.change(receipt);
    PrintingHarness harness;
    const Json config = {{"transport", "Serial"}, {"target", ""}};
    const Reply reply = harness.call("print_receipt", call_args(config, receipt));
    EXPECT_FALSE(reply.ok) << c.what;
    EXPECT_EQ(reply.body, c.error) << c.what;
    EXPECT_TRUE(harness.recorder().calls().empty()) << c.what;
  }
}

TEST(PrintReceipt, ChecksPassWithinTheTolerance) {
  const std::function<void(Json&)> cases[] = {
      [](Json& r) { r["total"] = 7.564; r["amount_paid"] = 7.564; r["change_due"] = 0; },  // computed sum 0.004 off
      [](Json& r) { r["items"][0] = item("Tea", 3, 1.1, 3.3); r["subtotal"] = 3.3; r["total"] = 3.86; r["change_due"] = 6.14; },
      [](Json& r) { r["items"][0] = item("Cheese", 0.5, 3, 1.5); r["subtotal"] = 1.5; r["total"] = 2.06; r["change_due"] = 7.94; },
      [](Json& r) { r["order_number"] = ""; r["payment_method"] = ""; r["drawer_pin"] = 3; },
      [](Json& r) { r["business_name"] = std::string(80, 'x') + "\r\n"; r["items"][0]["name"] = repeat("\xC3\xA9", 60); },
      [](Json& r) { r["open_drawer"] = true; r["drawer_pin"] = 5; r["subtotal"] = 0; r["tax_amount"] = 0;
                    r["items"][0] = item("Water", 1, 0, 0); r["total"] = 0; r["change_due"] = 10; },
      [](Json& r) { r["items"] = Json::array(); for (int i = 0; i < 500; ++i) r["items"].push_back(item("Mint", 1, 0, 0));
                    r["subtotal"] = 0; r["tax_amount"] = 0; r["total"] = 0; r["change_due"] = 10; },
  };
  int n = 0;
  for (const auto& change : cases) {
    Json receipt = worked_example_receipt();
    change(receipt);
    PrintingHarness harness;
    const Reply reply = harness.call("print_receipt", call_args(kNetworkPrinter, receipt));
    EXPECT_TRUE(reply.ok) << "case " << n << ": " << reply.body;
    ++n;
  }
}

TEST(PrintReceipt, DeliversByTransportWithItsDefaultsAndTimeOuts) {
  const struct {
    Json config;
    bool ok;
    std::string reply;
    std::string channel, target;
    std::uint64_t number, timeout;
    std::string job;
  } cases[] = {
      {{{"transport", "network"}, {"target", " 127.0.0.1 "}}, true, "\"Receipt sent to network 127.0.0.1:9100\"",
       "tcp", "127.0.0.1", 9100, 8, ""},
      {{{"transport", "network"}, {"target", "127.0.0.9"}, {"port", 65535}}, true,
       "\"Receipt sent to network 127.0.0.9:65535\"", "tcp", "127.0.0.9", 65535, 8, ""},
      {{{"transport", "network"}, {"target", "printer.local"}, {"port", 9100}}, true,
       "\"Receipt sent to network printer.local:9100\"", "tcp", "printer.local", 9100, 8, ""},
      {{{"transport", "network"}, {"target", "127.0.0.1"}, {"port", 0}}, false, "Port must be non-zero", "", "", 0, 0, ""},
      {{{"transport", "network"}, {"target", "127.0.0.1"}, {"port", 65536}}, false, "Port 65536 is out of range (1-65535)",
       "", "", 0, 0, ""},
      {{{"transport", "network"}, {"target", "127.0.0.1:9100"}, {"port", 0}}, false,
       "Host '127.0.0.1:9100' contains invalid characters", "", "", 0, 0, ""},
      {{{"transport", "network"}, {"target", "  "}}, false, "Host is required", "", "", 0, 0, ""},
      {{{"transport", "serial"}, {"target", " /dev/ttyUSB0 "}}, true, "\"Receipt sent to serial /dev/ttyUSB0\"",
       "serial", "/dev/ttyUSB0", 9600, 5000, ""},
      {{{"transport", "serial"}, {"target", "COM3"}, {"port", 0}}, true, "\"Receipt sent to serial COM3\"",
       "serial", "COM3", 9600, 5000, ""},
      {{{"transport", "serial"}, {"target", "COM3"}, {"port", 115200}}, true, "\"Receipt sent to serial COM3\"",
       "serial", "COM3", 115200, 5000, ""},
      {{{"transport", "serial"}, {"target", "COM3"}, {"port", 14400}}, false,
       "Unsupported baud rate 14400 (allowed: [1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400])",
       "", "", 0, 0, ""},
      {{{"transport", "serial"}, {"target", "\t"}, {"port", 14400}}, false, "Serial port name is required", "", "", 0, 0, ""},
      {{{"transport", "windows"}, {"target", " Front Desk "}, {"port", 0}}, true,
       "\"Receipt sent to Windows printer 'Front Desk'\"", "spooler", "Front Desk", 0, 0, "Receipt"},
      {{{"transport", "windows"}, {"target", "   "}, {"port", nullptr}}, false, "Windows printer name is required",
       "", "", 0, 0, ""},
      {{{"transport", "Serial"}, {"target", "COM3"}}, false, "Unknown transport: 'Serial'", "", "", 0, 0, ""},
      {{{"transport", ""}, {"target", "COM3"}}, false, "Unknown transport: ''", "", "", 0, 0, ""},
  };
  for (const auto& c : cases) {
    PrintingHarness harness;
    const Reply reply = harness.call("print_receipt", call_args(c.config, worked_example_receipt()));
    EXPECT_EQ(reply.ok, c.ok) << c.config;
    EXPECT_EQ(reply.body, c.reply) << c.config;
    const auto& calls = harness.recorder().calls();
    if (c.channel.empty()) {
      EXPECT_TRUE(calls.empty()) << c.config;
      continue;
    }
    ASSERT_EQ(calls.size(), 1u) << c.config;
    EXPECT_EQ(calls[0].channel, c.channel);
    EXPECT_EQ(calls[0].target, c.target);
    EXPECT_EQ(calls[0].number, c.number);
    EXPECT_EQ(calls[0].timeout, c.timeout);
    EXPECT_EQ(calls[0].job, c.job);
    EXPECT_EQ(calls[0].bytes.substr(0, 2), "\x1b@");
    EXPECT_EQ(calls[0].bytes.substr(calls[0].bytes.size() - 4), "\x1dVA\x03");
  }
}

TEST(PrintReceipt, AChannelFailureIsTheAnswerUnchanged) {
  PrintingHarness harness;
  harness.recorder().fail_with("Cannot connect to 127.0.0.1:9100: connection refused");
  const Reply reply = harness.call("print_receipt", call_args(kNetworkPrinter, worked_example_receipt()));
  EXPECT_FALSE(reply.ok);
  EXPECT_EQ(reply.body, "Cannot connect to 127.0.0.1:9100: connection refused");
  EXPECT_EQ(harness.recorder().calls().size(), 1u);
}

TEST(PrintReceipt, EveryCallPrintsAtItsOwnTime) {
  std::int64_t now = 0;
  RecordingChannels recorder;
  HardwareBodies bodies = unbuilt_hardware_bodies();
  bind_printing_bodies(bodies, recorder.channels(), [&now] { return now; });
  PrinterConfig config{"network", "127.0.0.1", std::nullopt};
  for (const std::int64_t t : {std::int64_t{1741975512}, std::int64_t{1741975512 + 3600}}) {
    now = t;
    auto receipt = read_receipt_data_arg(as_tree(worked_example_receipt()));
    ASSERT_TRUE(receipt.ok());
    ASSERT_TRUE(bodies.print_receipt(config, receipt.value()).ok());
  }
  ASSERT_EQ(recorder.calls().size(), 2u);
  EXPECT_NE(recorder.calls()[0].bytes.find("2025-03-14 18:05\n"), std::string::npos);
  EXPECT_NE(recorder.calls()[1].bytes.find("2025-03-14 19:05\n"), std::string::npos);
}

}  // namespace
}  // namespace zorvu
