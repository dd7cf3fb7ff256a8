#include "hardware/receipt/receipt_layout.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fakes/printing_harness.h"
#include "fakes/sample_records.h"
#include "hardware/records/record_readers.h"

namespace zorvu {
namespace {

using namespace fakes;
using namespace fakes::escpos;

std::string render(const Json& receipt, std::int64_t clock = kFixedClock) {
  auto decoded = read_receipt_data_arg(as_tree(receipt));
  EXPECT_TRUE(decoded.ok()) << decoded.error();
  return render_receipt(decoded.value(), clock).str();
}

TEST(ReceiptLayout, WorkedExampleByteForByte) {
  const std::string expected = kHeading + "Cafe\n" + kHeadingEnd + "\n" + kLeft +
                               "Order #42" + spaces(26) + "Dine-in\n" +
                               "Cashier: Ana\n" +
                               "2025-03-14 18:05\n" +
                               kDashes +
                               kBold + "2x Latte" + spaces(30) + "7.00" + kBoldOff + "\n" +
                               "  @ 3.50 each\n" +
                               kDashes +
                               "Subtotal" + spaces(30) + "7.00\n" +
                               "Tax" + spaces(35) + "0.56\n" +
                               kBold + "TOTAL" + spaces(33) + "7.56\n" + kBoldOff +
                               kDashes +
                               "CASH" + spaces(33) + "10.00\n" +
                               "Change" + spaces(32) + "2.44\n" +
                               "\n" + kCentre + "Thank you for your visit!\n\n" +
                               kFeedAndCut;
  EXPECT_EQ(render(worked_example_receipt()), expected);
}

TEST(ReceiptLayout, EveryOptionalFieldByteForByte) {
  const std::string expected = kHeading + "Zorvu Deli\n" + kHeadingEnd + "12 Market St\n" + "+1 555 0100\n" + "\n" +
                               kLeft +
                               "Order #A-17" + spaces(23) + "Takeaway\n" +
                               "Table: 7\n" +
                               "Cashier: Ana\n" +
                               "2025-03-14 18:05\n" +
                               kDashes +
                               kBold + "0.5x Cheese" + spaces(27) + "9.20" + kBoldOff + "\n" +
                               "  + sliced\n" +
                               "  + \n" +
                               kBold + "2x Latte" + spaces(30) + "7.00" + kBoldOff + "\n" +
                               "  @ 3.50 each\n" +
                               "  + oat milk\n" +
                               "  * extra hot\n" +
                               kBold + "2.5x Olives" + spaces(26) + "10.00" + kBoldOff + "\n" +
                               "  @ 4.00 each\n" +
                               kDashes +
                               "Subtotal" + spaces(29) + "26.20\n" +
                               "Discount" + spaces(29) + "-1.20\n" +
                               "Tax" + spaces(35) + "2.00\n" +
                               "Tip" + spaces(35) + "3.00\n" +
                               kBold + "TOTAL" + spaces(32) + "30.00\n" + kBoldOff +
                               kDashes +
                               "STRASSE CARD" + spaces(25) + "50.00\n" +
                               "Change" + spaces(31) + "20.00\n" +
                               "\n" + kCentre + "See you soon\n\n" +
                               kKickPin5 + kFeedAndCut;
  EXPECT_EQ(render(full_receipt()), expected);
}

// Each case changes the worked example and names a piece of the stream that must (or must not) appear.
TEST(ReceiptLayout, EdgeCasesOfTheLayout) {
  const struct {
    const char* what;
    std::function<void(Json&)> change;
    std::string present, absent;
  } cases[] = {
      {"whole quantities print as integers", [](Json& r) { r["items"][0]["quantity"] = 1; r["items"][0]["total"] = 3.5; },
       kBold + "1x Latte", "  @ "},
      {"a fractional quantity prints in shortest form", [](Json& r) { r["items"][0]["quantity"] = 0.25; r["items"][0]["total"] = 0.875; },
       kBold + "0.25x Latte" + spaces(27) + "0.88", "  @ "},
      {"1.25 has a unit-price line", [](Json& r) { r["items"][0]["quantity"] = 1.25; r["items"][0]["total"] = 4.375; },
       kBold + "1.25x Latte" + spaces(27) + "4.38" + kBoldOff + "\n  @ 3.50 each\n", ""},
      {"an empty footer prints nothing between the centring and two line feeds",
       [](Json& r) { r["footer_message"] = ""; }, kCentre + "\n\n" + kFeedAndCut, "Thank you"},
      {"a null footer is the default footer", [](Json& r) { r["footer_message"] = nullptr; }, "Thank you for your visit!\n\n", ""},
      {"an empty address still prints its line", [](Json& r) { r["business_address"] = ""; }, kHeadingEnd + "\n\n" + kLeft, ""},
      {"a name ending in a line feed prints with it", [](Json& r) { r["items"][0]["name"] = "Latte\n"; },
       "2x Latte\n" + spaces(29) + "7.00", ""},
      {"35 + 7 bytes touch", [](Json& r) { r["order_number"] = std::string(28, '9'); },
       "Order #" + std::string(28, '9') + "Dine-in\n", ""},
      {"36 + 7 bytes make a 43-byte line", [](Json& r) { r["order_number"] = std::string(29, '9'); },
       "Order #" + std::string(29, '9') + "Dine-in\n", ""},
      {"no order type, the order text alone", [](Json& r) { r.erase("order_type"); }, kLeft + "Order #42\n", "Dine-in"},
      {"empty payment method", [](Json& r) { r["payment_method"] = ""; }, kDashes + spaces(37) + "10.00\n", ""},
      {"pin 3 without a kick is no error and no kick", [](Json& r) { r["drawer_pin"] = 3; }, "\n\n" + kFeedAndCut, "\x1bp"},
      {"open_drawer without a pin kicks pin 2", [](Json& r) { r["open_drawer"] = true; }, "\n\n" + kKickPin2 + kFeedAndCut, ""},
      {"half-even amounts", [](Json& r) {
         r["items"][0] = {{"name", "Tea"}, {"quantity", 1}, {"unit_price", 0.125}, {"total", 0.125}, {"modifiers", Json::array()}};
         r["subtotal"] = 0.125; r["tax_amount"] = 0; r["total"] = 0.125; r["amount_paid"] = 0.125; r["change_due"] = 0; },
       "Tea" + spaces(32) + "0.12", "Change"},
  };
  for (const auto& c : cases) {
    Json receipt = worked_example_receipt();
    c.change(receipt);
    const std::string stream = render(receipt);
    EXPECT_NE(stream.find(c.present), std::string::npos) << c.what;
    if (!c.absent.empty()) {
      EXPECT_EQ(stream.find(c.absent), std::string::npos) << c.what;
    }
  }
}

TEST(ReceiptLayout, TimeStampsAreUtcInTheProlepticGregorianCalendar) {
  const struct {
    std::int64_t seconds;
    const char* text;
  } cases[] = {
      {0, "1970-01-01 00:00"},           {-1, "1970-01-01 00:00"},           {-4000000000, "1970-01-01 00:00"},
      {59, "1970-01-01 00:00"},          {1741975512, "2025-03-14 18:05"},  {951868799, "2000-02-29 23:59"},
      {951868800, "2000-03-01 00:00"},   {4107542399, "2100-02-28 23:59"},  {4107542400, "2100-03-01 00:00"},
      {946684740, "1999-12-31 23:59"},   {253402300799, "9999-12-31 23:59"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_receipt_timestamp(c.seconds), c.text) << c.seconds;
  const std::string stream = render(worked_example_receipt(), -86400);
  EXPECT_NE(stream.find("Cashier: Ana\n1970-01-01 00:00\n"), std::string::npos);
}

TEST(ReceiptLayout, PaddedLinesCountBytesNotCharacters) {
  ByteBuffer out(64);
  pad_receipt_line(out, "Caf\xC3\xA9", "1.00", 10);  // five bytes for four characters
  pad_receipt_line(out, "Subtotal", "1000000.00", 10);
  EXPECT_EQ(out.str(), "Caf\xC3\xA9" " 1.00\nSubtotal1000000.00\n");
}

}  // namespace
}  // namespace zorvu
