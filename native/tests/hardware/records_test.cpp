#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/json_writer.h"
#include "fakes/json_args.h"
#include "hardware/records/record_readers.h"
#include "hardware/records/record_writers.h"

namespace zorvu {
namespace {

Json parse(const std::string& text) { return Json::parse(text); }

const char* kReceiptObject = R"({
  "business_name": "Cafe", "business_address": null, "business_phone": "555",
  "order_number": "A-17", "order_type": "dine_in", "cashier_name": null, "table_number": "4",
  "items": [{"name": "Latte", "quantity": 2, "unit_price": 3.5, "total": 7, "modifiers": ["oat"], "notes": null}],
  "subtotal": 7, "tax_amount": 0.7, "discount_amount": 0, "tip_amount": 1, "total": 8.7,
  "payment_method": "cash", "amount_paid": 10, "change_due": 1.3, "footer_message": null,
  "open_drawer": true, "drawer_pin": 5})";

// The receipt above with one member replaced (or removed when value is empty).
std::string receipt_with(const std::string& key, const std::string& value) {
  Json receipt = parse(kReceiptObject);
  if (value.empty()) {
    receipt.erase(key);
  } else {
    receipt[key] = parse(value);
  }
  return receipt.dump();
}

std::string decode_error(const std::string& text) {
  auto result = read_receipt_data_arg(tree_of_text(text));
  return result.ok() ? "" : result.error();
}

TEST(ReceiptDataReader, DecodesObjectFormWithOptionalFieldsLeftWithoutValue) {
  auto result = read_receipt_data_arg(tree_of_text(kReceiptObject));
  ASSERT_TRUE(result.ok()) << result.error();
  const ReceiptData& r = result.value();
  EXPECT_EQ(r.business_name, "Cafe");
  EXPECT_FALSE(r.business_address.has_value());
  EXPECT_EQ(r.business_phone.value(), "555");
  ASSERT_EQ(r.items.size(), 1u);
  EXPECT_EQ(r.items[0].quantity, 2.0);
  EXPECT_EQ(r.items[0].modifiers, std::vector<std::string>{"oat"});
  EXPECT_DOUBLE_EQ(r.change_due, 1.3);
  EXPECT_TRUE(r.open_drawer);
  EXPECT_EQ(r.drawer_pin.value(), 5);
}

TEST(ReceiptDataReader, ReportsTheFirstFailureInKeyByteOrderThenMissingFields) {
  const struct {
    std::string text, expected;
  } cases[] = {
      {receipt_with("order_number", ""), "missing field `order_number`"},
      // A capitalised key is another key: ignored, and the real one is missing.
      {[] { Json r = parse(kReceiptObject); r["Order_number"] = r["order_number"]; r.erase("order_number"); return r.dump(); }(),
       "missing field `order_number`"},
      // A type failure wins over a missing field, whatever the declaration order.
      {[] { Json r = parse(kReceiptObject); r["subtotal"] = "12.50"; r.erase("order_number"); return r.dump(); }(),
       "invalid type: string \"12.50\", expected f64"},
      // business_name sorts before total, so it is reported.
      {[] { Json r = parse(kReceiptObject); r["business_name"] = 5; r["total"] = "8.70"; return r.dump(); }(),
       "invalid type: integer `5`, expected a string"},
      {receipt_with("open_drawer", "1"), "invalid type: integer `1`, expected a boolean"},
      {receipt_with("items", "{}"), "invalid type: map, expected a sequence"},
      {receipt_with("items", "null"), "invalid type: null, expected a sequence"},
      {receipt_with("business_name", "null"), "invalid type: null, expected a string"},
      {receipt_with("drawer_pin", "256"), "invalid value: integer `256`, expected u8"},
      {receipt_with("drawer_pin", "-1"), "invalid value: integer `-1`, expected u8"},
      {receipt_with("drawer_pin", "2.5"), "invalid type: floating point `2.5`, expected u8"},
      {receipt_with("drawer_pin", "2e0"), "invalid type: floating point `2.0`, expected u8"},
      {receipt_with("items", R"([{"name": "x", "quantity": 1, "unit_price": 1, "total": 1, "modifiers": [3]}])"),
       "invalid type: integer `3`, expected a string"},
      {receipt_with("items", R"([{"name": "x", "quantity": 1, "unit_price": 1, "total": 1}])"),
       "missing field `modifiers`"},
      {"null", "invalid type: null, expected struct ReceiptData"},
      {"\"receipt\"", "invalid type: string \"receipt\", expected struct ReceiptData"},
      {"42", "invalid type: integer `42`, expected struct ReceiptData"},
  };
  for (const auto& c : cases) EXPECT_EQ(decode_error(c.text), c.expected) << c.text;
}

TEST(ReceiptDataReader, IgnoresUnknownKeysSuchAsCamelCaseCopies) {
  Json receipt = parse(kReceiptObject);
  receipt["businessName"] = 12;       // would fail as a text if it were read
  receipt["orderNumber"] = nullptr;
  EXPECT_EQ(decode_error(receipt.dump()), "");
  EXPECT_EQ(read_receipt_data_arg(as_tree(receipt)).value().business_name, "Cafe");
}

TEST(ReceiptDataReader, DrawerPinAbsentOrNullHasNoValue) {
  EXPECT_FALSE(read_receipt_data_arg(tree_of_text(receipt_with("drawer_pin", ""))).value().drawer_pin.has_value());
  EXPECT_FALSE(read_receipt_data_arg(tree_of_text(receipt_with("drawer_pin", "null"))).value().drawer_pin.has_value());
}

// Of a repeated key the last counts, whatever the earlier ones held: a null after a value leaves
// an optional field without one, a bad value before a good one is never reported.
TEST(ReceiptDataReader, OfRepeatedKeysTheLastCounts) {
  const std::string base = kReceiptObject;
  const auto with_members = [&base](const std::string& members) { return base.substr(0, base.size() - 1) + ", " + members + "}"; };
  const auto item = [](const std::string& members) {
    return R"("items": [{"name": "Tea", "quantity": 1, "unit_price": 2, "total": 2, "modifiers": ["oat", "hot"], )" + members + "}]";
  };
  const struct {
    std::string text, error;
    std::function<bool(const ReceiptData&)> holds;
  } cases[] = {
      {with_members(R"("drawer_pin": null)"), "", [](const ReceiptData& r) { return !r.drawer_pin.has_value(); }},
      {with_members(R"("business_address": "1 Road", "business_address": null)"), "",
       [](const ReceiptData& r) { return !r.business_address.has_value(); }},
      {with_members(R"("business_name": 5, "business_name": "Inn")"), "", [](const ReceiptData& r) { return r.business_name == "Inn"; }},
      {with_members(R"("business_name": "Inn", "business_name": 5)"), "invalid type: integer `5`, expected a string", nullptr},
      {with_members(item(R"("notes": "x", "modifiers": ["cold"], "notes": null)")), "",
       [](const ReceiptData& r) { return r.items.at(0).modifiers == std::vector<std::string>{"cold"} && !r.items[0].notes; }},
      {with_members(item(R"("quantity": "1", "quantity": 3)")), "", [](const ReceiptData& r) { return r.items.at(0).quantity == 3; }},
      {with_members(item(R"("modifiers": [1], "notes": "x")")), "invalid type: integer `1`, expected a string", nullptr},
  };
  for (const auto& c : cases) {
    const auto result = read_receipt_data_arg(tree_of_text(c.text));
    EXPECT_EQ(result.ok() ? "" : result.error(), c.error) << c.text;
    if (result.ok() && c.holds) {
      EXPECT_TRUE(c.holds(result.value())) << c.text;
    }
  }
}

// Members in any order make the same record.
TEST(ReceiptDataReader, MemberOrderDoesNotMatter) {
  const std::string reversed = R"({"drawer_pin": 5, "open_drawer": true, "change_due": 1.3, "amount_paid": 10,
    "payment_method": "cash", "total": 8.7, "tip_amount": 1, "discount_amount": 0, "tax_amount": 0.7, "subtotal": 7,
    "items": [{"notes": "hot", "modifiers": ["oat"], "total": 7, "unit_price": 3.5, "quantity": 2, "name": "Latte"}],
    "table_number": "4", "order_type": "dine_in", "order_number": "A-17", "business_phone": "555", "business_name": "Cafe"})";
  const auto result = read_receipt_data_arg(tree_of_text(reversed));
  ASSERT_TRUE(result.ok()) << result.error();
  const ReceiptData& r = result.value();
  EXPECT_EQ(r.business_name, "Cafe");
  EXPECT_EQ(r.order_number, "A-17");
  EXPECT_EQ(r.business_phone.value(), "555");
  EXPECT_EQ(r.items.at(0).name, "Latte");
  EXPECT_EQ(r.items[0].notes.value(), "hot");
  EXPECT_EQ(r.items[0].quantity, 2.0);
  EXPECT_DOUBLE_EQ(r.tax_amount, 0.7);
  EXPECT_EQ(r.drawer_pin.value(), 5);
}

// The array form of the receipt above, with n elements (nulls in optional positions).
std::string receipt_array(std::size_t n) {
  Json full = Json::array({"Cafe", nullptr, nullptr, "A-17", nullptr, nullptr, nullptr,
                           Json::array({Json::array({"Latte", 1, 3.5, 3.5, Json::array(), nullptr})}), 3.5, 0, 0, 0,
                           3.5, "card", 3.5, 0, nullptr, false, nullptr});
  while (full.size() > n) full.erase(full.size() - 1);
  while (full.size() < n) full.push_back(nullptr);
  return full.dump();
}

TEST(ReceiptDataReader, ArrayFormNeedsExactlyOneElementPerField) {
  EXPECT_EQ(decode_error(receipt_array(19)), "");
  EXPECT_EQ(read_receipt_data_arg(tree_of_text(receipt_array(19))).value().items.at(0).name, "Latte");
  EXPECT_EQ(decode_error(receipt_array(18)), "invalid length 18, expected struct ReceiptData with 19 elements");
  EXPECT_EQ(decode_error(receipt_array(20)), "invalid length 20, expected fewer elements in array");
  EXPECT_EQ(decode_error("[]"), "invalid length 0, expected struct ReceiptData with 19 elements");
  // A required field may not be null in the array form either.
  Json array = parse(receipt_array(19));
  array[0] = nullptr;
  EXPECT_EQ(decode_error(array.dump()), "invalid type: null, expected a string");
}

TEST(OtherReaders, PrinterConfigKdsTicketAndHealthCheckConfig) {
  auto config = read_printer_config_arg(tree_of_text(R"({"transport": "windows", "target": "Front", "port": null})"));
  ASSERT_TRUE(config.ok());
  EXPECT_FALSE(config.value().port.has_value());
  EXPECT_EQ(read_printer_config_arg(tree_of_text(R"({"transport": "network", "target": "h", "port": 4294967296})")).error(),
            "invalid value: integer `4294967296`, expected u32");
  EXPECT_EQ(read_printer_config_arg(tree_of_text(R"(["network", "h"])")).error(),
            "invalid length 2, expected struct PrinterConfig with 3 elements");

  const auto as_objects = read_kds_ticket_arg(tree_of_text(
      R"({"order_number": "7", "items": [{"name": "Soup", "quantity": 1, "modifiers": ["hot"], "notes": "no salt"}]})"));
  const auto as_arrays =
      read_kds_ticket_arg(tree_of_text(R"({"order_number": "7", "items": [["Soup", 1, "no salt", ["hot"]]]})"));
  ASSERT_TRUE(as_objects.ok() && as_arrays.ok());
  EXPECT_EQ(as_arrays.value().items.at(0).notes, as_objects.value().items.at(0).notes);
  EXPECT_EQ(as_arrays.value().items.at(0).modifiers, as_objects.value().items.at(0).modifiers);
  EXPECT_EQ(read_kds_ticket_arg(tree_of_text(R"({"order_number": "7", "items": [["Soup", 1, null]]})")).error(),
            "invalid length 3, expected struct KdsItem with 4 elements");

  auto health = read_health_check_config_arg(tree_of_text(R"({"printer_transport": "network", "kds_transport": "none"})"));
  ASSERT_TRUE(health.ok());
  EXPECT_FALSE(health.value().printer_port.has_value());
  EXPECT_FALSE(health.value().retry_count.has_value());
  EXPECT_EQ(read_health_check_config_arg(tree_of_text(R"({"printer_transport": "n", "kds_transport": "n", "printer_port": 70000})"))
                .error(),
            "invalid value: integer `70000`, expected u16");
  EXPECT_EQ(read_health_check_config_arg(tree_of_text(R"({"printer_transport": "n"})")).error(),
            "missing field `kds_transport`");
}

TEST(RecordWriters, WriteCompactJsonInDeclarationOrderWithNullForAbsentValues) {
  EXPECT_EQ(reply_printer_list({}), "[]");
  EXPECT_EQ(reply_printer_list({{"Front", true, "USB"}, {"Back \"2\"", false, "Network"}}),
            R"([{"name":"Front","is_default":true,"connection_type":"USB"},)"
            R"({"name":"Back \"2\"","is_default":false,"connection_type":"Network"}])");
  EXPECT_EQ(reply_serial_port_list({{"/dev/ttyS0", std::nullopt, std::nullopt, std::nullopt, std::nullopt, "unknown"},
                                    {"/dev/ttyUSB0", "EPSON", "TM-T20", 0x04B8, 0x0E15, "epson"}}),
            R"([{"port_name":"/dev/ttyS0","manufacturer":null,"product":null,"vid":null,"pid":null,"thermal_brand":"unknown"},)"
            R"({"port_name":"/dev/ttyUSB0","manufacturer":"EPSON","product":"TM-T20","vid":1208,"pid":3605,"thermal_brand":"epson"}])");
  EXPECT_EQ(reply_discovered_devices({{"127.0.0.9", 9100, "printer", "ESC/POS printer at 127.0.0.9:9100"}}),
            R"([{"host":"127.0.0.9","port":9100,"device_type":"printer","label":"ESC/POS printer at 127.0.0.9:9100"}])");
  const DeviceHealth ok{"Printer", "ok", "Ready", "receipt_printer"};
  EXPECT_EQ(respond_check_hardware({ok, ok, ok}).body,
            R"({"printer":{"name":"Printer","status":"ok","message":"Ready","device_type":"receipt_printer"},)"
            R"("drawer":{"name":"Printer","status":"ok","message":"Ready","device_type":"receipt_printer"},)"
            R"("kds":{"name":"Printer","status":"ok","message":"Ready","device_type":"receipt_printer"}})");
}

TEST(JsonStrings, EscapeControlsAndReplaceInvalidUtf8) {
  const struct {
    std::string text, json;
  } cases[] = {
      {"a\"b\\c", R"("a\"b\\c")"},
      {"\n\r\t\x01\x1f\x7f", "\"\\n\\r\\t\\u0001\\u001f\x7f\""},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8D\x95", "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8D\x95\""},
      {"bad\xFF", "\"bad\xEF\xBF\xBD\""},
      {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},              // overlong
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // surrogate
      {"cut\xE2\x82", "\"cut\xEF\xBF\xBD\xEF\xBF\xBD\""},        // truncated at the end
  };
  for (const auto& c : cases) {
    std::string out;
    write_json_string(out, c.text);
    EXPECT_EQ(out, c.json);
    EXPECT_FALSE(Json::parse(out, nullptr, false).is_discarded());
  }
}

}  // namespace
}  // namespace zorvu
