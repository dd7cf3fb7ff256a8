// The drawer and kitchen-ticket commands through invoke_handler: checks in their order, the
// bytes, channels, time-outs and sentences.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fakes/printing_harness.h"
#include "fakes/sample_records.h"
#include "hardware/kds/formatter.h"
#include "hardware/records/record_readers.h"

namespace zorvu {
namespace {

using namespace fakes;

struct Case {
  std::string command;
  Json args;
  bool ok;
  std::string reply;
  std::string channel = {}, target = {};  // no channel: nothing may be sent
  std::uint64_t number = 0, timeout = 0;
  std::string job = {}, bytes = {};
};

void run(const Case& c) {
  PrintingHarness harness;
  const Reply reply = harness.call(c.command, c.args);
  EXPECT_EQ(reply.ok, c.ok) << c.command << " " << c.args;
  EXPECT_EQ(reply.body, c.reply) << c.command << " " << c.args;
  const auto& calls = harness.recorder().calls();
  if (c.channel.empty()) {
    EXPECT_TRUE(calls.empty()) << c.command << " " << c.args;
    return;
  }
  ASSERT_EQ(calls.size(), 1u) << c.command << " " << c.args;
  EXPECT_EQ(calls[0].channel, c.channel);
  EXPECT_EQ(calls[0].target, c.target);
  EXPECT_EQ(calls[0].number, c.number);
  EXPECT_EQ(calls[0].timeout, c.timeout);
  EXPECT_EQ(calls[0].job, c.job);
  EXPECT_EQ(calls[0].bytes, c.bytes);
}

TEST(CashDrawer, ChecksBytesAndSentences) {
  using escpos::kKickPin2;
  using escpos::kKickPin5;
  const Case cases[] = {
      {"open_cash_drawer", {{"printerName", " Front Desk "}}, true, "\"Drawer opened successfully!\"",
       "spooler", "Front Desk", 0, 0, "Open Drawer", kKickPin2},
      {"open_cash_drawer", {{"printerName", " \t "}}, false, "Printer name is required"},
      {"open_cash_drawer_serial", {{"portName", " COM3 "}, {"baudRate", 0}, {"pin", 2}}, true,
       "\"Drawer opened via serial COM3\"", "serial", "COM3", 9600, 2000, "", kKickPin2},
      {"open_cash_drawer_serial", {{"portName", "/dev/ttyS0"}, {"baudRate", 38400}, {"pin", 5}}, true,
       "\"Drawer opened via serial /dev/ttyS0\"", "serial", "/dev/ttyS0", 38400, 2000, "", kKickPin5},
      {"open_cash_drawer_serial", {{"portName", ""}, {"baudRate", 14400}, {"pin", 3}}, false, "Serial port name is required"},
      {"open_cash_drawer_serial", {{"portName", std::string(257, 'p')}, {"baudRate", 9600}, {"pin", 2}}, false,
       "Serial port name is unreasonably long"},
      {"open_cash_drawer_serial", {{"portName", "COM3"}, {"baudRate", 14400}, {"pin", 3}}, false,
       "Unsupported baud rate 14400 (allowed: [1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400])"},
      {"open_cash_drawer_serial", {{"portName", "COM3"}, {"baudRate", 9600}, {"pin", 3}}, false, "Drawer pin must be 2 or 5, got 3"},
      {"open_cash_drawer_network", {{"host", " 127.0.0.1 "}, {"port", 9100}, {"pin", 5}}, true,
       "\"Drawer opened via network 127.0.0.1:9100\"", "tcp", "127.0.0.1", 9100, 5, "", kKickPin5},
      {"open_cash_drawer_network", {{"host", "127.0.0.1"}, {"port", 4000}, {"pin", 2}}, true,
       "\"Drawer opened via network 127.0.0.1:4000\"", "tcp", "127.0.0.1", 4000, 5, "", kKickPin2},
      {"open_cash_drawer_network", {{"host", "fe80::1"}, {"port", 0}, {"pin", 3}}, false, "Host 'fe80::1' contains invalid characters"},
      {"open_cash_drawer_network", {{"host", "127.0.0.1"}, {"port", 0}, {"pin", 3}}, false, "Port must be non-zero"},
      {"open_cash_drawer_network", {{"host", "127.0.0.1"}, {"port", 9100}, {"pin", 0}}, false, "Drawer pin must be 2 or 5, got 0"},
      {"open_cash_drawer_network", {{"host", "127.0.0.1"}, {"port", 9100}, {"pin", 255}}, false, "Drawer pin must be 2 or 5, got 255"},
  };
  for (const Case& c : cases) run(c);
}

std::string worked_example_text() {
  return format_kds_ticket(read_kds_ticket_arg(as_tree(worked_example_ticket())).value()).str();
}

TEST(KdsTicketCommands, SerialSendsTheTextAndNetworkAddsAFormFeed) {
  const Json ticket = worked_example_ticket();
  const std::string text = worked_example_text();
  ASSERT_EQ(text.back(), '\n');
  const Case cases[] = {
      {"send_kds_ticket_serial", {{"portName", " /dev/ttyUSB0 "}, {"baudRate", 0}, {"ticket", ticket}}, true,
       "\"KDS ticket sent to serial /dev/ttyUSB0\"", "serial", "/dev/ttyUSB0", 9600, 3000, "", text},
      {"send_kds_ticket_network", {{"host", "127.0.0.1 "}, {"port", 9100}, {"ticket", ticket}}, true,
       "\"KDS ticket sent to 127.0.0.1:9100\"", "tcp", "127.0.0.1", 9100, 5, "", text + "\x0c"},
      {"send_kds_ticket_serial", {{"portName", "COM4"}, {"baudRate", 300}, {"ticket", ticket}}, false,
       "Unsupported baud rate 300 (allowed: [1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400])"},
      {"send_kds_ticket_serial", {{"portName", ""}, {"baudRate", 300}, {"ticket", ticket}}, false, "Serial port name is required"},
      {"send_kds_ticket_network", {{"host", ""}, {"port", 0}, {"ticket", ticket}}, false, "Host is required"},
      {"send_kds_ticket_network", {{"host", std::string(254, 'h')}, {"port", 0}, {"ticket", ticket}}, false,
       "Host is too long (254 > 253 chars)"},
      {"send_kds_ticket_network", {{"host", "printer.local"}, {"port", 0}, {"ticket", ticket}}, false, "Port must be non-zero"},
  };
  for (const Case& c : cases) run(c);
}

Json ticket_item(const char* name, double quantity) {
  return {{"name", name}, {"quantity", quantity}, {"modifiers", Json::array()}};
}

// In the order of the checks; the device arguments are wrong too, and the ticket still answers first.
TEST(KdsTicketCommands, TheFirstFailingTicketCheckAnswers) {
  const struct {
    std::function<void(Json&)> change;
    std::string error;
  } cases[] = {
      {[](Json& t) { t["order_number"] = std::string(65, '1'); t["station"] = std::string(41, 's'); },
       "order_number is too long (65 > 64 bytes)"},
      {[](Json& t) { t["station"] = std::string(41, 's'); t["order_type"] = "\x1b"; }, "station is too long (41 > 40 bytes)"},
      {[](Json& t) { t["order_type"] = "Dine\x0cin"; t["table_number"] = std::string(21, '5'); },
       "order_type contains forbidden control byte 0x0C"},
      {[](Json& t) { t["table_number"] = std::string(21, '5'); t["created_at"] = std::string(41, 'T'); },
       "table_number is too long (21 > 20 bytes)"},
      {[](Json& t) { t["created_at"] = std::string(41, 'T'); t["items"] = Json::array(); }, "created_at is too long (41 > 40 bytes)"},
      {[](Json& t) { t["items"] = Json::array(); }, "KDS ticket must contain at least one item"},
      {[](Json& t) { t["items"] = Json(std::vector<Json>(201, ticket_item("", 0))); }, "Too many items on KDS ticket (201 > 200)"},
      {[](Json& t) { t["items"][0]["name"] = std::string(121, 'n'); }, "items[0].name is too long (121 > 120 bytes)"},
      {[](Json& t) { t["items"].push_back(ticket_item("   ", 0)); }, "items[1].name is empty"},
      {[](Json& t) { t["items"][0]["quantity"] = 0; }, "items[0]: Quantity must be positive (got 0)"},
      {[](Json& t) { t["items"][0]["quantity"] = -2.5; }, "items[0]: Quantity must be positive (got -2.5)"},
      {[](Json& t) { t["items"][0]["quantity"] = 100001; }, "items[0]: Quantity 100001 is unreasonably large"},
      {[](Json& t) { t["items"][0]["modifiers"] = Json(std::vector<std::string>(65, std::string(201, 'm'))); },
       "items[0] has too many modifiers"},
      {[](Json& t) { t["items"][0]["modifiers"] = Json::array({"ok", std::string(201, 'm')}); t["items"][0]["notes"] = "\x1b"; },
       "items[0].modifiers[1] is too long (201 > 200 bytes)"},
      {[](Json& t) { t["items"][0]["notes"] = "hot\x1b"; }, "items[0].notes contains forbidden control byte 0x1B"},
  };
  for (const auto& c : cases) {
    Json ticket = worked_example_ticket();
    c.change(ticket);
    run({"send_kds_ticket_serial", {{"portName", ""}, {"baudRate", 14400}, {"ticket", ticket}}, false, c.error});
    run({"send_kds_ticket_network", {{"host", "a b"}, {"port", 0}, {"ticket", ticket}}, false, c.error});
  }
  Json many = worked_example_ticket();
  many["items"] = Json(std::vector<Json>(200, ticket_item("Tea", 1)));
  many["items"][0]["modifiers"] = Json(std::vector<std::string>(64, "m"));
  PrintingHarness harness;
  EXPECT_TRUE(harness.call("send_kds_ticket_network", {{"host", "127.0.0.1"}, {"port", 9100}, {"ticket", many}}).ok);
}

}  // namespace
}  // namespace zorvu
