#pragma once
// The sample receipt and kitchen ticket the tests start from, as the page sends them.
#include <string>

#include "fakes/json_args.h"

namespace zorvu::fakes {

// Cafe, order 42, Dine-in, cashier Ana, 2 x Latte at 3.50; paid 10.00 in cash.
inline Json worked_example_receipt() {
  return Json::parse(R"({"business_name": "Cafe", "order_number": "42", "order_type": "Dine-in",
    "cashier_name": "Ana", "items": [{"name": "Latte", "quantity": 2, "unit_price": 3.5, "total": 7,
    "modifiers": []}], "subtotal": 7, "tax_amount": 0.56, "discount_amount": 0, "tip_amount": 0,
    "total": 7.56, "payment_method": "cash", "amount_paid": 10, "change_due": 2.44, "open_drawer": false})");
}

// Every optional field present, half a kilo of cheese, a discount, tax, tip and a pin-5 kick.
inline Json full_receipt() {
  return Json::parse(R"({"business_name": "Zorvu Deli", "business_address": "12 Market St",
    "business_phone": "+1 555 0100", "order_number": "A-17", "order_type": "Takeaway", "cashier_name": "Ana",
    "table_number": "7", "items": [
      {"name": "Cheese", "quantity": 0.5, "unit_price": 18.4, "total": 9.2, "modifiers": ["sliced", ""], "notes": ""},
      {"name": "Latte", "quantity": 2, "unit_price": 3.5, "total": 7, "modifiers": ["oat milk"], "notes": "extra hot"},
      {"name": "Olives", "quantity": 2.5, "unit_price": 4, "total": 10, "modifiers": [], "notes": null}],
    "subtotal": 26.2, "tax_amount": 2, "discount_amount": 1.2, "tip_amount": 3, "total": 30,
    "payment_method": "Straße card", "amount_paid": 50, "change_due": 20, "footer_message": "See you soon",
    "open_drawer": true, "drawer_pin": 5})");
}

// A long receipt for the device tests: `items` items at 1.00, each with `modifiers` modifiers
// of 190 letters, paid exactly in cash. Rendered it takes about items * modifiers * 200 bytes.
inline Json long_receipt(int items, int modifiers) {
  Json receipt = worked_example_receipt();
  receipt["items"] = Json::array();
  for (int i = 0; i < items; ++i) {
    Json item = {{"name", "Item " + std::to_string(i)}, {"quantity", 1}, {"unit_price", 1}, {"total", 1},
                 {"modifiers", Json::array()}};
    for (int m = 0; m < modifiers; ++m) item["modifiers"].push_back(std::string(190, static_cast<char>('a' + m % 26)));
    receipt["items"].push_back(item);
  }
  for (const char* amount : {"subtotal", "total", "amount_paid"}) receipt[amount] = items;
  receipt["tax_amount"] = 0;
  receipt["change_due"] = 0;
  return receipt;
}

// Order 12, Dine-in at table 5, 18:05, 2 x Soup without onion, hot.
inline Json worked_example_ticket() {
  return Json::parse(R"({"order_number": "12", "order_type": "Dine-in", "table_number": "5",
    "created_at": "2025-03-14T18:05:12Z",
    "items": [{"name": "Soup", "quantity": 2, "modifiers": ["No onion"], "notes": "Hot"}]})");
}

}  // namespace zorvu::fakes
